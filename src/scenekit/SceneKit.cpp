#include "scenekit/SceneKit.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Props.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace storescene {

RectTransform& rectOf(Component& c) {
    return *c.gameObject().getComponent<RectTransform>();
}

GameObject& solid(World& world, const std::string& name, Vec3 position, Vec3 size, Color color,
                  Transform* parent) {
    GameObject& o = props::block(world, name, position, size, color, parent);
    o.addComponent<BoxCollider>();
    return o;
}

void setLayerTree(GameObject& o, const char* layer) {
    o.setLayerRecursively(o.world().layers().nameToLayer(layer));
}

Button& captioned(Transform& parent, const std::string& name, const std::string& caption, Vec2 size,
                  Color color, Vec2 anchor, Vec2 position) {
    Button& b = ui::createButton(parent, name, caption, size, color);
    ui::roundCorners(*b.gameObject().getComponent<Image>(), 10.0f);
    rectOf(b).place(anchor, size, position);
    return b;
}

GameObject& shape(World& world, PrimitiveType type, const std::string& name, Vec3 position, Vec3 scale,
                  Color color, Transform* parent, Vec3 euler) {
    GameObject& o = props::primitive(world, type, name, color, parent);
    o.transform().setLocalPosition(position);
    o.transform().setLocalEulerAngles(euler);
    o.transform().setLocalScale(scale);
    return o;
}

Transform& pivot(World& world, const std::string& name, Vec3 position, Vec3 euler, Transform* parent) {
    GameObject& o = world.createObject(name, parent);
    o.transform().setLocalPosition(position);
    o.transform().setLocalEulerAngles(euler);
    return o.transform();
}

} // namespace storescene

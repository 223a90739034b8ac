/*
 * Assembles simple scene objects from primitives. block() builds on primitive(), and the larger
 * props create an empty root and parent their parts to it, so moving the root moves the whole
 * prop. Shelves, counters and signs stand on their root's origin, with y = 0 at the bottom; the
 * lamp's shade is centred on it.
 */
#include "platform/render/Props.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace props {

GameObject& primitive(World& world, PrimitiveType type, std::string name, Color color, Transform* parent) {
    GameObject& object = world.createObject(std::move(name), parent);
    // The mesh is common to all objects of this type, so size belongs in the transform and not in
    // the vertices. The material is created per object, so recolouring one leaves the rest alone.
    object.addComponent<MeshFilter>().sharedMesh = primitives::shared(type);
    object.addComponent<MeshRenderer>(std::make_shared<Material>(color));
    return object;
}

GameObject& block(World& world, std::string name, Vec3 position, Vec3 size, Color color, Transform* parent) {
    GameObject& object = primitive(world, PrimitiveType::Box, std::move(name), color, parent);
    object.transform().setLocalPosition(position);
    // The shared box is one unit wide on each axis, so the scale equals the size in the parent's
    // space; position is the centre of the box.
    object.transform().setLocalScale(size);
    return object;
}

GameObject& shelfUnit(World& world, std::string name, Vec3 size, int shelves, Color frame, Color boards,
                      Transform* parent) {
    GameObject& root = world.createObject(std::move(name), parent);
    Transform* t = &root.transform();
    const float side = 0.04f, hx = size.x * 0.5f, hz = size.z * 0.5f;
    // Shifting by half the panel thickness keeps the outer face within the given size: for a width
    // of 2 the panel is centred at -0.98 and spans -1 to -0.96.
    block(world, "Left", {-hx + side * 0.5f, size.y * 0.5f, 0.0f}, {side, size.y, size.z}, frame, t);
    block(world, "Right", {hx - side * 0.5f, size.y * 0.5f, 0.0f}, {side, size.y, size.z}, frame, t);
    block(world, "Back", {0.0f, size.y * 0.5f, hz - side * 0.5f}, {size.x, size.y, side}, frame, t);
    block(world, "Top", {0.0f, size.y - side * 0.5f, 0.0f}, {size.x, side, size.z}, frame, t);
    shelves = std::max(shelves, 1);
    for (int i = 0; i < shelves; ++i) {
        // The spacing divides the height from the first shelf to the underside of the top panel.
        // With height 2 and 4 shelves the step is 0.47, giving 0.08, 0.55, 1.02 and 1.49, and one
        // more step would reach 1.96.
        const float y = 0.08f + float(i) * (size.y - 0.12f) / float(shelves);
        block(world, "Shelf" + std::to_string(i), {0.0f, y, 0.0f},
              {size.x - 2.0f * side, 0.03f, size.z - side}, boards, t);
    }
    return root;
}

GameObject& counter(World& world, std::string name, Vec3 size, Color top, Color body, Transform* parent) {
    GameObject& root = world.createObject(std::move(name), parent);
    Transform* t = &root.transform();
    const float topThickness = 0.05f;
    // The body ends where the top slab begins and is 0.05 narrower on each side, so the slab
    // overhangs.
    block(world, "Body", {0.0f, (size.y - topThickness) * 0.5f, 0.0f},
          {size.x - 0.1f, size.y - topThickness, size.z - 0.1f}, body, t);
    block(world, "Top", {0.0f, size.y - topThickness * 0.5f, 0.0f}, {size.x, topThickness, size.z}, top, t);
    return root;
}

GameObject& signBoard(World& world, std::string name, Vec2 boardSize, float postHeight, Color board,
                      Color post, Transform* parent) {
    GameObject& root = world.createObject(std::move(name), parent);
    Transform* t = &root.transform();
    block(world, "Post", {0.0f, postHeight * 0.5f, 0.0f}, {0.08f, postHeight, 0.08f}, post, t);
    const float boardY = postHeight + boardSize.y * 0.5f;
    block(world, "Board", {0.0f, boardY, 0.0f}, {boardSize.x, boardSize.y, 0.05f}, board, t);
    GameObject& face = primitive(world, PrimitiveType::Quad, "Face", Color::white(), t);
    // The board's front is at z = -0.025, so the face sits 0.005 before it to avoid depth
    // fighting. The quad already faces -Z and needs no rotation.
    face.transform().setLocalPosition({0.0f, boardY, -0.03f});
    face.transform().setLocalScale({boardSize.x * 0.92f, boardSize.y * 0.85f, 1.0f});
    return root;
}

GameObject& ceilingLamp(World& world, std::string name, Color light, float intensity, float range,
                        Transform* parent) {
    GameObject& root = world.createObject(std::move(name), parent);
    GameObject& shade =
        primitive(world, PrimitiveType::Cylinder, "Shade", Color{0.9f, 0.9f, 0.85f, 1.0f}, &root.transform());
    // The default cylinder is 1 across and 2 high, so this makes a disc 0.6 wide and 0.06 thick.
    shade.transform().setLocalScale({0.6f, 0.03f, 0.6f});
    // Emission only makes the shade itself look lit; the point light below lights the
    // surroundings.
    shade.getComponent<MeshRenderer>()->material().setEmission(
        Color{light.r * 0.9f, light.g * 0.9f, light.b * 0.9f, 1.0f});
    GameObject& bulb = world.createObject("Light", &root.transform());
    bulb.transform().setLocalPosition({0.0f, -0.25f, 0.0f});
    Light& l = bulb.addComponent<Light>();
    l.type = LightType::Point;
    l.color = light;
    l.intensity = intensity;
    l.range = range;
    return root;
}

} // namespace props

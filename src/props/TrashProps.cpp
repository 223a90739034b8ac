#include "props/TrashProps.h"

#include "cleaning/Basket.h"
#include "cleaning/Trash.h"
#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Props.h"
#include "scenekit/SceneKit.h"

#include <array>

using namespace storescene;

namespace trashprops {
namespace {
// The model's place under the basket's origin.
Vec3 modelOffset(Vec3 hands) {
    const Vec3 landing = hands + Vec3(0.0f, -0.08f, 0.0f);
    return glm::inverse(math::fromEuler(Basket::kCarriedAngles)) * landing - Vec3(0.0f, 0.3f, 0.0f);
}
} // namespace

GameObject& piece(World& world, int index, Vec2 spot, float turnDegrees, Transform* parent) {
    const std::array<Color, 4> colours = {Color::fromHex(0xe8e2d0), Color::fromHex(0xb23a3a),
                                          Color::fromHex(0x8aa3b8), Color::fromHex(0x9c7a4e)};
    const Color colour = colours[size_t(index) % colours.size()];
    GameObject* made = nullptr;
    switch (index % 3) {
    case 0: // crumpled paper
        made =
            &props::primitive(world, PrimitiveType::Sphere, "Paper" + std::to_string(index), colour, parent);
        made->transform().setLocalScale({0.16f, 0.13f, 0.15f});
        made->transform().setPosition({spot.x, 0.07f, spot.y});
        break;
    case 1: // a can on its side
        made =
            &props::primitive(world, PrimitiveType::Cylinder, "Can" + std::to_string(index), colour, parent);
        made->transform().setLocalScale({0.07f, 0.12f, 0.07f});
        made->transform().setPosition({spot.x, 0.035f, spot.y});
        made->transform().setEulerAngles({90.0f, turnDegrees, 0.0f});
        break;
    default: // a flattened carton
        made = &props::block(world, "Carton" + std::to_string(index), {0, 0, 0}, {0.22f, 0.06f, 0.16f},
                             colour, parent);
        made->transform().setPosition({spot.x, 0.03f, spot.y});
        made->transform().setEulerAngles({0.0f, turnDegrees, 0.0f});
        break;
    }
    setLayerTree(*made, GameLayers::Interactable);
    made->addComponent<BoxCollider>().size = Vec3(1.6f);
    made->addComponent<Trash>().promptText = "Collect Trash";
    return *made;
}

Vec3 basketOrigin(Vec3 spot, Vec3 hands) {
    return spot - modelOffset(hands);
}

Basket& basket(World& world, Vec3 origin, Vec3 hands, Transform* parent) {
    const Vec3 offset = modelOffset(hands);
    GameObject& basket = world.createObject("Basket", parent);
    basket.transform().setPosition(origin);
    GameObject& model = world.createObject("Model", &basket.transform());
    model.transform().setLocalPosition(offset);
    Transform* m = &model.transform();
    const Color wicker = Color::fromHex(0x3f7fbf);
    props::block(world, "Bottom", {0.0f, 0.02f, 0.0f}, {0.5f, 0.04f, 0.36f}, wicker, m);
    for (int side = -1; side <= 1; side += 2) {
        props::block(world, side < 0 ? "Left" : "Right", {0.24f * float(side), 0.16f, 0.0f},
                     {0.03f, 0.28f, 0.36f}, wicker, m);
        props::block(world, side < 0 ? "Front" : "Back", {0.0f, 0.16f, 0.17f * float(side)},
                     {0.5f, 0.28f, 0.03f}, wicker, m);
    }
    props::block(world, "Handle", {0.0f, 0.36f, 0.0f}, {0.5f, 0.04f, 0.04f}, Color::fromHex(0x2c5d8f), m);
    setLayerTree(basket, GameLayers::Interactable);
    BoxCollider& collider = basket.addComponent<BoxCollider>();
    collider.size = {0.6f, 0.5f, 0.46f};
    collider.center = offset + Vec3(0.0f, 0.2f, 0.0f);
    basket.addComponent<Rigidbody>().isKinematic = true;
    Basket& component = basket.addComponent<Basket>();
    component.promptText = "Pick Up Basket";
    return component;
}

} // namespace trashprops

#include "levels/TownPeople.h"

#include "core/GameLayers.h"
#include "levels/TownWalker.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Primitives.h"
#include "props/PersonFigure.h"
#include "scenekit/SceneKit.h"
#include "store/CustomerFigure.h"
#include "story/LevelDescription.h"

#include <array>

using namespace storescene;

namespace {

struct TownLook {
    const char* name;
    PersonLook look;
};

using personfigure::look;

const std::array<TownLook, 4>& looks() {
    static const std::array<TownLook, 4> table = {{
        // In a high-visibility shirt and a yellow cap, with the depot's keys.
        {"Foreman", look("Foreman", 1.04f, 1.15f, 0xc68863, 0x3b2a20, HairStyle::Cap, 0xf39c12, 0x27303f,
                         0x1b1b1b, true, 0xf1c40f)},
        {"Pensioner", look("Pensioner", 0.95f, 1.05f, 0xe8c4a8, 0xd0d0d0, HairStyle::Short, 0x7b5e45,
                           0xc8b89a, 0x4a3b2f, true)},
        {"Commuter", look("Commuter", 1.02f, 0.95f, 0x8d5a3b, 0x1a1a1a, HairStyle::Short, 0x34495e, 0x2c2c34,
                          0x111111, true)},
        {"Student", look("Student", 0.97f, 0.92f, 0xf1d1b5, 0x8e5b2e, HairStyle::Long, 0x27ae60, 0x3b5b8c,
                         0xecf0f1, false)},
    }};
    return table;
}

const PersonLook& lookFor(std::string_view name) {
    for (const TownLook& entry : looks())
        if (name.rfind(entry.name, 0) == 0) return entry.look;
    return looks().front().look;
}

// What only the foreman carries: reflective bands on his shirt and the keys in his hand.
void foremanDetails(World& world, const PersonRig& rig) {
    const Color band = Color::fromHex(0xe8e8e0);
    for (float y : {0.28f, 0.4f})
        shape(world, PrimitiveType::Box, "Band", {0.0f, y, 0.0f}, {0.34f, 0.03f, 0.3f}, band, rig.spine);
    shape(world, PrimitiveType::Box, "Keys", {0.0f, -0.08f, 0.03f}, {0.02f, 0.07f, 0.04f},
          Color::fromHex(0xb8bcc2), rig.hand[1]);
}

} // namespace

namespace townpeople {

bool knownLook(std::string_view name) {
    for (const TownLook& entry : looks())
        if (name.rfind(entry.name, 0) == 0) return true;
    return false;
}

GameObject& build(World& world, const LevelPerson& person, Transform& parent) {
    GameObject& root = world.createObject(person.name, &parent);
    root.transform().setPosition(person.at);
    root.transform().setEulerAngles({0.0f, person.yaw, 0.0f});
    const PersonLook& style = lookFor(person.name);
    const PersonRig rig = personfigure::build(world, style, root.transform());
    if (style.name == "Foreman") foremanDetails(world, rig);
    personfigure::animate(root, rig);
    // The body the player walks into, as a shopper's.
    CapsuleCollider& body = root.addComponent<CapsuleCollider>();
    body.radius = 0.3f;
    body.height = 1.8f * style.height;
    body.center = {0.0f, body.height * 0.5f, 0.0f};
    root.setLayer(world.layers().nameToLayer(GameLayers::Customer));
    if (!person.round.empty()) {
        TownWalker& walker = root.addComponent<TownWalker>();
        walker.round = person.round;
        walker.speed = person.speed;
    }
    return root;
}

} // namespace townpeople

// Every scene the game registers, those there are and those still to come, is checked as a
// level designer would check it before shipping: what a player uses or bumps into stands inside
// the room it belongs to, at the size it was built at.
#include "core/IInteractabe.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The furniture and props of a scene: what a player uses (an interactable) or walks against (a
// collider).
bool isFurniture(const GameObject& o) {
    for (const auto& c : o.components())
        if (dynamic_cast<const IInteractabe*>(c.get()) || dynamic_cast<const Collider*>(c.get())) return true;
    return false;
}

// A room is an object with a child "Floor" (indoors) or "Ground" (a street, a yard): what lies
// under it belongs there.
const GameObject* floorOfRoom(const GameObject& o) {
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        for (const char* name : {"Floor", "Ground"})
            if (const Transform* floor = t->find(name); floor && floor->parent() == t)
                return &floor->gameObject();
    return nullptr;
}

// The floor's footprint in the world: x and z bounds of its mesh, and the height of its top.
struct Footprint {
    Vec3 lo{0.0f}, hi{0.0f};
};
Footprint footprintOf(const GameObject& floor) {
    Footprint f;
    const MeshFilter* filter = floor.getComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
    const Vec3 a = mesh ? mesh->boundsMin() : Vec3(-0.5f), b = mesh ? mesh->boundsMax() : Vec3(0.5f);
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        const Vec3 p =
            floor.transform().transformPoint({i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z});
        f.lo = first ? p : glm::min(f.lo, p);
        f.hi = first ? p : glm::max(f.hi, p);
        first = false;
    }
    return f;
}

std::string inheritedScale(const GameObject& o) {
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
        const Vec3 s = t->localScale();
        if (glm::length(s - Vec3(1.0f)) > 1e-4f) return t->gameObject().path();
    }
    return {};
}

TEST(SceneLayout, everyPropStandsInItsRoomAtTheScaleItWasBuiltAt) {
    std::vector<std::string> names;
    {
        World probe;
        SceneManager& scenes = probe.system<SceneManager>();
        registerGameScenes(scenes);
        names = scenes.sceneNames();
    }
    ASSERT_FALSE(names.empty());
    constexpr float kWallRoom = 0.6f; // walls and fronts stand on the floor's edge
    constexpr float kHeadroom = 6.0f; // nothing a player uses hangs higher above its floor
    for (const std::string& name : names) {
        World world(World::Config{1.0f / 60.0f, 1});
        SceneManager& scenes = world.system<SceneManager>();
        registerGameScenes(scenes);
        ASSERT_TRUE(scenes.load(name));
        scenes.applyPendingLoads();
        world.step();
        for (const GameObject* o : world.allObjects()) {
            if (!isFurniture(*o)) continue; // hidden ones too: they show later where they are
            const std::string scaledBy = inheritedScale(*o);
            EXPECT_EQ(scaledBy, "") << name << ": " << o->path() << " takes the scale of " << scaledBy;
            const GameObject* floor = floorOfRoom(*o);
            if (!floor || floor == o) continue;
            const Footprint f = footprintOf(*floor);
            const Vec3 p = o->transform().position();
            const bool inside = p.x >= f.lo.x - kWallRoom && p.x <= f.hi.x + kWallRoom &&
                                p.z >= f.lo.z - kWallRoom && p.z <= f.hi.z + kWallRoom &&
                                p.y >= f.lo.y - kWallRoom && p.y <= f.hi.y + kHeadroom;
            EXPECT_TRUE(inside) << name << ": " << o->path() << " at (" << p.x << ", " << p.y << ", " << p.z
                                << ") is outside " << floor->path() << " (" << f.lo.x << ".." << f.hi.x
                                << ", " << f.lo.z << ".." << f.hi.z << ")";
        }
    }
}

} // namespace

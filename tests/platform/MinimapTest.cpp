#include "platform/minimap/Minimap.h"
#include "platform/World.h"

#include <gtest/gtest.h>

namespace {

World::Config fixed() {
    return World::Config{0.1f, 1};
}

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(Minimap, markersAreOnePerObjectRemovableAndLeaveWithTheirObject) {
    World world(fixed());
    Minimap& map = world.system<Minimap>();
    GameObject& store = world.createObject("Store");
    GameObject& car = world.createObject("Car");
    map.addMarker(store, Color::fromHex(0x3366ff), "store");
    map.addMarker(car, Color::white());
    map.addMarker(store, Color::fromHex(0xff0000), "store");
    ASSERT_EQ(map.markers().size(), 2u);
    EXPECT_EQ(map.markers()[0].color, Color::fromHex(0xff0000));

    EXPECT_TRUE(map.removeMarker(car));
    EXPECT_FALSE(map.removeMarker(car));
    ASSERT_EQ(map.markers().size(), 1u);

    world.destroy(store);
    world.step();
    EXPECT_TRUE(map.markers().empty());
}

TEST(Minimap, pointsAreMappedAroundTheTrackedTargetAndItsFacing) {
    World world(fixed());
    Minimap& map = world.system<Minimap>();
    map.viewRadius = 10.0f;
    // Without a target: origin-centred, +z up.
    expectNear(map.toMap(Vec3(5, 3, 10)), Vec2(0.5f, 1.0f));

    GameObject& player = world.createObject("Player");
    player.transform().setPosition(Vec3(10, 0, 10));
    map.setTarget(&player);
    expectNear(map.toMap(Vec3(10, 0, 15)), Vec2(0, 0.5f));

    // Facing +x: what lies ahead (+x) is up, what lies to +z is on the left.
    player.transform().setEulerAngles(Vec3(0, 90, 0));
    expectNear(map.toMap(Vec3(15, 0, 10)), Vec2(0, 0.5f));
    expectNear(map.toMap(Vec3(10, 0, 15)), Vec2(-0.5f, 0));
    map.rotateWithTarget = false;
    expectNear(map.toMap(Vec3(15, 0, 10)), Vec2(0.5f, 0));

    // Zooming in brings the edge closer; the zoom stays in its range.
    map.setZoom(2.0f);
    EXPECT_FALSE(map.isOnMap(Vec3(16, 0, 10)));
    EXPECT_TRUE(map.isOnMap(Vec3(14, 0, 10)));
    map.setZoom(100.0f);
    EXPECT_EQ(map.zoom(), map.maxZoom);

    // A destroyed target leaves the inset centred on the origin again, without a crash.
    world.destroyImmediate(player);
    EXPECT_EQ(map.target(), nullptr);
    expectNear(map.toMap(Vec3(0, 0, 1)), Vec2(0, 1.0f / 10.0f * map.zoom()));
}

} // namespace

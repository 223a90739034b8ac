#include "platform/World.h"
#include "platform/input/VirtualControls.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class EnterCounter : public Component {
public:
    int enters = 0;
    FIELDS(EnterCounter)

protected:
    void onTriggerEnter(Collider&) override { ++enters; }
};

class PlayerTest : public ::testing::Test {
protected:
    // Must stay declared before the two references below: members are initialised in declaration
    // order, and both systems are obtained from this world.
    World world{World::Config{1.0f / 50.0f, 5}};
    VirtualControls& controls = world.system<VirtualControls>();
    Physics& physics = world.system<Physics>();
    GameObject* playerObject = nullptr;
    FirstPersonController* player = nullptr;

    void SetUp() override {
        block("Floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
        playerObject = &world.createObject("Player");
        player = &playerObject->addComponent<FirstPersonController>();
        world.runFor(0.5f); // settles on the floor
    }
    // Takes the centre and the full size, so a face lies half a size from the centre: the floor,
    // centred at y = -0.5 with height 1, has its top at 0.
    GameObject& block(const char* name, Vec3 center, Vec3 size) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(center);
        o.addComponent<BoxCollider>().size = size;
        return o;
    }
    // The player's origin is at its soles, so standing on a surface reads as that surface's
    // height.
    Vec3 feet() const { return playerObject->transform().position(); }
};

TEST_F(PlayerTest, carriesACameraAtEyeHeightAndStandsOnTheFloor) {
    Transform* eye = playerObject->transform().find("PlayerCamera");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(player->camera(), eye->gameObject().getComponent<Camera>());
    EXPECT_NEAR(eye->position().y - feet().y, 1.6f, 1e-4f);
    EXPECT_TRUE(player->isGrounded);
    EXPECT_NEAR(feet().y, 0.0f, 0.03f);
}

TEST_F(PlayerTest, theJoystickWalksRelativeToTheYaw) {
    struct Case {
        float yaw;
        Vec2 stick;
        Vec3 direction;
    };
    // At yaw 90 a forward stick must move along +X; at yaw 180 a backward stick must move along +Z
    // again.
    const Case cases[] = {
        {0, {0, 1}, {0, 0, 1}},
        {0, {1, 0}, {1, 0, 0}},
        {90, {0, 1}, {1, 0, 0}},
        {180, {0, -1}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        player->teleport(Vec3(0, 0, 0), math::fromEuler(Vec3(0, c.yaw, 0)));
        world.runFor(0.2f);
        const Vec3 from = feet();
        controls.setStick(c.stick);
        world.runFor(1.0f);
        controls.setStick(Vec2(0.0f));
        const Vec3 moved = feet() - from;
        // After one second the distance along the expected direction equals the walking speed. The
        // next check removes that part from the movement, so what is left is sideways drift.
        EXPECT_NEAR(glm::dot(moved, c.direction), player->walkSpeed, 0.1f) << "yaw " << c.yaw;
        EXPECT_NEAR(glm::length(moved - c.direction * glm::dot(moved, c.direction)), 0.0f, 0.05f)
            << "yaw " << c.yaw;
        EXPECT_NEAR(feet().y, 0.0f, 0.03f);
    }
}

TEST_F(PlayerTest, aWallStopsThePlayerAndItSlidesAlong) {
    block("Wall", Vec3(0, 1, 2.5f), Vec3(10, 2, 1)); // near face at z = 2
    controls.setStick(Vec2(0, 1));
    world.runFor(2.0f);
    EXPECT_NEAR(feet().z, 2.0f - player->radius, 0.05f);
    // The check above would let the player sink up to 0.05 into the wall; this one cuts that to a
    // thousandth.
    EXPECT_LT(feet().z, 2.0f - player->radius + 1e-3f) << "never inside";

    // Pushing diagonally into the wall slides along it.
    const float x = feet().x;
    controls.setStick(Vec2(0.7f, 0.7f));
    world.runFor(1.0f);
    EXPECT_GT(feet().x - x, 1.5f);
    EXPECT_LT(feet().z, 2.0f - player->radius + 1e-3f);
}

TEST_F(PlayerTest, stepsOntoALowLedgeButNotUpAWall) {
    struct Case {
        float height;
        bool climbs;
    };
    // A ledge a little over the step height (a stack of boxes, a window base) stays in the way,
    // however long the player pushes against it.
    for (const Case c : {Case{0.2f, true}, Case{0.28f, true}, Case{0.35f, false}, Case{0.47f, false},
                         Case{0.6f, false}, Case{1.0f, false}}) {
        GameObject& ledge =
            block("Ledge", Vec3(0, c.height * 0.5f, 4), Vec3(6, c.height, 4)); // from z = 2 to 6
        player->teleport(Vec3(0, 0, 0), math::identity());
        world.runFor(0.2f);
        controls.setStick(Vec2(0, 1));
        world.runFor(1.5f);
        controls.setStick(Vec2(0.0f));
        // With the stick released, the player gets time to come to rest before its height is
        // compared.
        world.runFor(0.2f);
        if (c.climbs) {
            EXPECT_GT(feet().z, 2.5f) << c.height;
            EXPECT_NEAR(feet().y, c.height, 0.03f) << c.height;
            EXPECT_TRUE(player->isGrounded);
        } else {
            EXPECT_NEAR(feet().z, 2.0f - player->radius, 0.05f) << c.height;
            EXPECT_NEAR(feet().y, 0.0f, 0.03f) << c.height;
            EXPECT_TRUE(player->isGrounded) << c.height;
        }
        // The ledges share one place, so the old one has to go before the next case builds its
        // own.
        world.destroy(ledge);
        world.step();
    }
}

TEST_F(PlayerTest, fallsUnderGravityOffAnEdge) {
    block("Platform", Vec3(0, 2.5f, 0), Vec3(2, 1, 2)); // top at 3
    player->teleport(Vec3(0, 3.5f, 0), math::identity());
    world.runFor(1.0f);
    EXPECT_NEAR(feet().y, 3.0f, 0.03f);
    EXPECT_TRUE(player->isGrounded);
    // The platform reaches only to z = 1, so half a second of walking carries the player over the
    // edge, and the check that follows catches it still in the air.
    controls.setStick(Vec2(0, 1));
    world.runFor(0.5f);
    controls.setStick(Vec2(0.0f));
    EXPECT_FALSE(player->isGrounded);
    world.runFor(1.5f);
    EXPECT_NEAR(feet().y, 0.0f, 0.03f);
    EXPECT_TRUE(player->isGrounded);
}

TEST_F(PlayerTest, aPlayerWhoFallsOutOfTheWorldIsPutBackWhereTheyLastStood) {
    // The island spans z = 28 to 32 while the floor ends at z = 20, so nothing lies below to catch
    // the player.
    block("Island", Vec3(0, 9.5f, 30), Vec3(4, 1, 4)); // top at 10, far from the floor
    player->teleport(Vec3(0, 10.0f, 30), math::identity());
    world.runFor(0.5f);
    ASSERT_TRUE(player->isGrounded);
    controls.setStick(Vec2(0, 1)); // off the far edge, beyond the floor
    world.runFor(1.0f);
    controls.setStick(Vec2(0.0f));
    // The lowest height is tracked step by step, because the final position cannot show how deep
    // the fall went before the player was put back.
    float lowest = feet().y;
    for (int frame = 0; frame < 500; ++frame) {
        world.step();
        lowest = std::min(lowest, feet().y);
    }
    // The limit is counted down from the island's top at 10, with one unit of slack for the
    // distance covered before the fall is noticed.
    EXPECT_GT(lowest, 10.0f - player->fallLimit - 1.0f) << "never far below the limit";
    EXPECT_NEAR(feet().y, 10.0f, 0.15f) << "back on the island (on its edge)";
    EXPECT_NEAR(feet().z, 32.0f, 0.5f) << "at its edge";
    EXPECT_TRUE(player->isGrounded);
}

TEST_F(PlayerTest, theLookControlTurnsTheBodyAndPitchesTheCamera) {
    controls.addLook(Vec2(30, 0));
    world.step();
    EXPECT_NEAR(playerObject->transform().eulerAngles().y, 30.0f, 1e-3f);
    controls.addLook(Vec2(0, 200)); // far up: held at the limit
    world.step();
    // Looking up is a negative pitch, and 200 is cut to 80. The view's height is then about sin
    // 80° = 0.98, which the 0.95 below allows for.
    EXPECT_NEAR(player->pitch, -80.0f, 1e-3f);
    const Vec3 view = player->cameraPivot->forward();
    EXPECT_GT(view.y, 0.95f) << "looks up";
    // From -80, a look of 300 downwards would reach 220; it has to stop at the opposite limit.
    controls.addLook(Vec2(0, -300));
    world.step();
    EXPECT_NEAR(player->pitch, 80.0f, 1e-3f);
    EXPECT_NEAR(playerObject->transform().eulerAngles().x, 0.0f, 1e-3f) << "the body never pitches";
}

TEST_F(PlayerTest, aHiddenPlayerStaysPutAndLeavesThePhysics) {
    controls.setStick(Vec2(0, 1));
    playerObject->setActive(false);
    world.runFor(0.5f);
    EXPECT_NEAR(feet().z, 0.0f, 1e-4f);
    // The ray runs at height 1 from behind the player through the origin, so it would hit the
    // capsule if that were still in the physics.
    EXPECT_EQ(physics.raycast(Vec3(0, 1, -2), Vec3(0, 0, 1), 10.0f), std::nullopt);

    playerObject->setActive(true);
    // No step runs between activation and this ray, so the capsule has to be back at once. The
    // stick is still held from the start of the test, which is why the player then walks.
    auto hit = physics.raycast(Vec3(0, 1, -2), Vec3(0, 0, 1), 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject.get(), playerObject);
    world.runFor(0.5f);
    EXPECT_GT(feet().z, 1.0f);
}

TEST_F(PlayerTest, teleportPlacesAndTurnsThePlayer) {
    // The rotation is split: the yaw of 135 goes to the body and the pitch of 20 to the camera.
    // The position is compared exactly because no step has run yet.
    player->teleport(Vec3(5, 0, -3), math::fromEuler(Vec3(20, 135, 0)));
    EXPECT_EQ(feet(), Vec3(5, 0, -3));
    EXPECT_NEAR(playerObject->transform().eulerAngles().y, 135.0f, 1e-3f);
    EXPECT_NEAR(player->pitch, 20.0f, 1e-3f);
    world.runFor(0.3f);
    EXPECT_NEAR(feet().x, 5.0f, 1e-3f);
    EXPECT_TRUE(player->isGrounded);
}

// A teleport is a jump, not a movement: a box the player lands beside is not struck with the
// speed of the whole jump in one step (it was flung hundreds of metres per second).
TEST_F(PlayerTest, aBoxThePlayerIsTeleportedBesideIsNotFlung) {
    GameObject& box = block("Box", Vec3(0, 0.2f, 3), Vec3(0.5f, 0.4f, 0.5f));
    Rigidbody& body = box.addComponent<Rigidbody>();
    world.runFor(1.0f); // settles on the floor
    player->teleport(Vec3(10, 0, 3), math::identity());
    world.step();
    // The capsule's edge lands a few centimetres into the box.
    player->teleport(Vec3(0.52f, 0, 3), math::identity());
    float fastest = 0.0f;
    for (int frame = 0; frame < 10; ++frame) {
        world.step();
        fastest = std::max(fastest, glm::length(body.velocity));
    }
    EXPECT_LT(fastest, 3.0f);
    EXPECT_LT(glm::length(box.transform().position() - Vec3(0, 0.2f, 3)), 0.5f);
}

TEST_F(PlayerTest, theCameraRayIsNotBlockedByThePlayersOwnCapsule) {
    block("Shelf", Vec3(0, 1.6f, 3), Vec3(2, 1, 1));
    world.step();
    const Transform& eye = *player->cameraPivot;
    // Asking for all layers means a layer mask cannot be what keeps the player's own capsule out
    // of the result. The shelf is centred at eye height, with its near face at z = 2.5.
    auto hit = physics.raycast(eye.position(), eye.forward(), 5.0f, Physics::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Shelf");
}

TEST_F(PlayerTest, thePlayersCapsuleStartsTriggers) {
    GameObject& zone = block("Zone", Vec3(0, 1, 3), Vec3(2, 2, 2));
    zone.getComponent<BoxCollider>()->isTrigger = true;
    auto& counter = zone.addComponent<EnterCounter>();
    controls.setStick(Vec2(0, 1));
    world.runFor(1.0f);
    // One entry is expected for the whole walk, not one for each step in which the capsule
    // overlaps the zone.
    EXPECT_EQ(counter.enters, 1);
}

TEST(PlayerOnAMesh, standsAndWalksOnTriangleGeometry) {
    World world{World::Config{1.0f / 50.0f, 5}};
    GameObject& ground = world.createObject("Ground");
    MeshData quad;
    quad.positions = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
    // The winding makes both triangles face up: for 0, 2, 1 the edges (40, 0, 40) and (40, 0, 0)
    // have the cross product (0, 1600, 0).
    quad.indices = {0, 2, 1, 0, 3, 2};
    ASSERT_TRUE(ground.addComponent<MeshCollider>().setMesh(quad));
    GameObject& player = world.createObject("Player");
    // Starts one unit up, so the player has to land on the mesh; this world has no box floor that
    // could hold it instead.
    player.transform().setPosition(Vec3(0, 1, 0));
    auto& controller = player.addComponent<FirstPersonController>();
    world.runFor(1.0f);
    EXPECT_TRUE(controller.isGrounded);
    EXPECT_NEAR(player.transform().position().y, 0.0f, 0.03f);
    world.system<VirtualControls>().setStick(Vec2(0, 1));
    world.runFor(1.0f);
    EXPECT_NEAR(player.transform().position().z, controller.walkSpeed, 0.1f);
    EXPECT_NEAR(player.transform().position().y, 0.0f, 0.03f);
}

} // namespace

#include "platform/physics/Physics.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Counts the contact callbacks its object receives.
class ContactLog : public Component {
public:
    int triggerEnters = 0, triggerExits = 0, collisionEnters = 0;
    // Names are stored as text, so an entry stays readable after the object it tells of has been
    // destroyed.
    std::vector<std::string> others;
    // Kept by value, so a test can look at the contact after the callback has returned.
    Collision lastCollision;

    FIELDS(ContactLog)

protected:
    void onTriggerEnter(Collider& other) override {
        ++triggerEnters;
        others.push_back("enter " + other.gameObject().name());
    }
    void onTriggerExit(Collider& other) override {
        ++triggerExits;
        others.push_back("exit " + other.gameObject().name());
    }
    void onCollisionEnter(const Collision& collision) override {
        ++collisionEnters;
        lastCollision = collision;
        others.push_back("collision " + collision.gameObject->name());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    World world{World::Config{1.0f / 50.0f, 3}}; // one physics step per frame
    Physics& physics = world.system<Physics>();

    // The box is 1 high and positioned by its centre, hence top - 0.5. It has no Rigidbody, so it
    // never falls and is not part of bodyCount().
    GameObject& floor(float top = 0.0f) {
        GameObject& o = world.createObject("Floor");
        o.transform().setPosition(Vec3(0, top - 0.5f, 0));
        o.addComponent<BoxCollider>().size = Vec3(40, 1, 40);
        return o;
    }
    // The collider keeps its default unit size, so a box resting on a floor at y = 0 has its
    // centre at 0.5. Without dynamic it gets no Rigidbody and stays a fixed obstacle.
    GameObject& box(const char* name, Vec3 position, bool dynamic = true) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>();
        if (dynamic) o.addComponent<Rigidbody>();
        return o;
    }
};

// The early check after 0.2 s shows that the box really falls. Later it must lie at half its
// height and be asleep, not merely slow.
TEST_F(PhysicsTest, aBoxFallsOntoTheFloorAndComesToRest) {
    floor();
    GameObject& b = box("Box", Vec3(0, 3, 0));
    auto& rb = *b.getComponent<Rigidbody>();
    world.step(10);
    EXPECT_LT(b.transform().position().y, 3.0f) << "falls";
    world.runFor(6.0f);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.03f);
    EXPECT_TRUE(rb.sleeping);
    EXPECT_LT(glm::length(rb.velocity), 0.05f);
}

// A kinematic body is moved by its transform alone. After the move the ray meets the top face at y
// = 1 + 0.5, and the old place must be empty, so the shape has moved along and was not duplicated.
TEST_F(PhysicsTest, aKinematicBodyIgnoresGravityAndFollowsItsTransform) {
    GameObject& b = box("Box", Vec3(0, 3, 0));
    auto& rb = *b.getComponent<Rigidbody>();
    rb.isKinematic = true;
    world.step(20);
    EXPECT_FLOAT_EQ(b.transform().position().y, 3.0f);

    b.transform().setPosition(Vec3(5, 1, 0));
    world.step();
    auto hit = physics.raycast(Vec3(5, 10, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject.get(), &b);
    EXPECT_NEAR(hit->point.y, 1.5f, 1e-3f);
    EXPECT_FALSE(physics.raycast(Vec3(0, 10, 0), Vec3(0, -1, 0))) << "nothing left at the old place";

    // Switched back to dynamic at run time, it falls.
    rb.isKinematic = false;
    world.step(10);
    EXPECT_LT(b.transform().position().y, 0.9f);
}

// The pusher travels 60 times 0.05, from x = -2 to 1, which puts its front face at 1.5 and the
// box's centre near 2. The box is asleep by then, so the push also has to wake it.
TEST_F(PhysicsTest, aKinematicBodyPushesADynamicOne) {
    floor();
    GameObject& pusher = box("Pusher", Vec3(-2, 0.5f, 0));
    pusher.getComponent<Rigidbody>()->isKinematic = true;
    GameObject& b = box("Box", Vec3(0, 0.5f, 0));
    world.runFor(1.0f); // the box settles and sleeps
    for (int i = 0; i < 60; ++i) {
        // Small moves with a step after each give the pusher a speed of 2.5 units per second. One
        // jump of 3 units would put it past the box without pushing.
        pusher.transform().translate(Vec3(0.05f, 0, 0));
        world.step();
    }
    EXPECT_GT(b.transform().position().x, 1.0f);
}

TEST_F(PhysicsTest, aRaySkipsLayersOutsideItsMask) {
    const int interactable = world.layers().define("Interactable");
    const int picked = world.layers().define("PickedObject");
    GameObject& target = box("Shelf", Vec3(0, 1, 5), false);
    target.setLayer(interactable);
    // A carried box right in front of the camera, kinematic and on its own layer.
    GameObject& carried = box("Carried", Vec3(0, 1, 1));
    carried.getComponent<Rigidbody>()->isKinematic = true;
    carried.setLayerRecursively(picked);
    world.step();

    // With all layers allowed, the carried box is nearest and hides the shelf. This shows that it
    // is in the way before the mask removes it.
    auto blocked = physics.raycast(Vec3(0, 1, -1), Vec3(0, 0, 1), 20.0f, Physics::kAllLayers);
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->gameObject.get(), &carried);
    EXPECT_EQ(blocked->rigidbody.get(), carried.getComponent<Rigidbody>());

    const uint32_t mask = world.layers().getMask({"Interactable"});
    auto hit = physics.raycast(Vec3(0, 1, -1), Vec3(0, 0, 1), 20.0f, mask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject.get(), &target);
    // The ray starts at z = -1 and the shelf's front face is at 5 - 0.5 = 4.5, so the distance is
    // 5.5. The normal points back at the ray, and a collider without a body yields an empty
    // rigidbody.
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(hit->rigidbody);

    // Changing the layer back takes effect for the next ray.
    carried.setLayerRecursively(interactable);
    hit = physics.raycast(Vec3(0, 1, -1), Vec3(0, 0, 1), 20.0f, mask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject.get(), &carried);
}

TEST_F(PhysicsTest, raycastAllListsEveryHitNearestFirst) {
    box("Far", Vec3(0, 0, 6), false);
    box("Near", Vec3(0, 0, 3), false);
    std::vector<RaycastHit> hits;
    ASSERT_EQ(physics.raycastAll(Vec3(0, 0, 0), Vec3(0, 0, 1), 20.0f, Physics::kAllLayers, hits), 2);
    EXPECT_EQ(hits[0].gameObject->name(), "Near");
    EXPECT_EQ(hits[1].gameObject->name(), "Far");
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

// Rays pass through triggers by default. The last argument of raycast() includes them.
TEST_F(PhysicsTest, triggersAreHitOnlyWhenAsked) {
    GameObject& zone = box("Zone", Vec3(0, 0, 3), false);
    zone.getComponent<BoxCollider>()->isTrigger = true;
    EXPECT_FALSE(physics.raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 10.0f));
    auto hit = physics.raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 10.0f, Physics::kAllLayers, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject.get(), &zone);
}

// A unit quad in the object's XY plane from (0,0) to (1,1), facing -Z, with UVs equal to XY
// scaled into the upper half of the texture.
MeshData quad() {
    MeshData m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m.uvs = {{0, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}};
    // The two triangles share the diagonal from (0,0) to (1,1).
    m.indices = {0, 2, 1, 0, 3, 2};
    return m;
}

// Moved to -2 and scaled by 4, the quad covers -2 to 2 in both axes. So u = (x + 2) / 4 and v =
// 0.5 + (y + 2) / 8: the point (1, 1.5) gives 0.75 and 0.9375.
TEST_F(PhysicsTest, aRayOnAMeshColliderYieldsTheInterpolatedTextureCoordinate) {
    GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition(Vec3(-2, -2, 5));
    wall.transform().setLocalScale(Vec3(4, 4, 1)); // object scale applies to the triangles
    ASSERT_TRUE(wall.addComponent<MeshCollider>().setMesh(quad()));
    struct Case {
        Vec2 worldXY;
        Vec2 uv;
    };
    const Case cases[] = {
        {{0, 0}, {0.5f, 0.75f}},       // the centre, on the shared edge
        {{-1, -1}, {0.25f, 0.625f}},   // lower triangle
        {{1, 1.5f}, {0.75f, 0.9375f}}, // upper triangle
        {{-1.9f, 1.9f}, {0.025f, 0.9875f}},
    };
    for (const Case& c : cases) {
        auto hit = physics.raycast(Vec3(c.worldXY, 0), Vec3(0, 0, 1), 10.0f);
        ASSERT_TRUE(hit) << c.worldXY.x << "," << c.worldXY.y;
        EXPECT_EQ(hit->gameObject.get(), &wall);
        // On the shared edge either triangle may be the one hit. Both give the same coordinate
        // there, so the index is only required to be valid.
        EXPECT_GE(hit->triangleIndex, 0);
        EXPECT_NEAR(hit->textureCoord.x, c.uv.x, 1e-3f) << c.worldXY.x << "," << c.worldXY.y;
        EXPECT_NEAR(hit->textureCoord.y, c.uv.y, 1e-3f) << c.worldXY.x << "," << c.worldXY.y;
        EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
    }
    EXPECT_FALSE(physics.raycast(Vec3(2.5f, 0, 0), Vec3(0, 0, 1), 10.0f)) << "beside the quad";
}

// The first ray makes sure the old mesh is in use before it is replaced. No step runs in between,
// so a query must already see the new triangles at x = 5 to 6 and nothing at the old place.
TEST_F(PhysicsTest, replacingAMeshTakesEffectForTheNextRay) {
    GameObject& wall = world.createObject("Wall");
    auto& mesh = wall.addComponent<MeshCollider>();
    ASSERT_TRUE(mesh.setMesh(quad()));
    ASSERT_TRUE(physics.raycast(Vec3(0.5f, 0.5f, -1), Vec3(0, 0, 1), 10.0f));
    MeshData moved = quad();
    for (Vec3& p : moved.positions)
        p.x += 5.0f;
    ASSERT_TRUE(mesh.setMesh(moved));
    EXPECT_FALSE(physics.raycast(Vec3(0.5f, 0.5f, -1), Vec3(0, 0, 1), 10.0f));
    auto hit = physics.raycast(Vec3(5.5f, 0.5f, -1), Vec3(0, 0, 1), 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->textureCoord.y, 0.75f, 1e-3f);
}

TEST_F(PhysicsTest, aMalformedMeshIsRefusedWithAnError) {
    GameObject& o = world.createObject("Bad");
    auto& mesh = o.addComponent<MeshCollider>();
    MeshData bad = quad();
    // Seven indices do not make whole triangles, and index 9 does not exist among four vertices.
    bad.indices.push_back(9); // past the vertices, and a partial triangle
    // Emptied first, so any line found afterwards comes from the refused mesh.
    Log::clear();
    EXPECT_FALSE(mesh.setMesh(bad));
    EXPECT_FALSE(Log::lines().empty());
    world.step();
    EXPECT_FALSE(physics.raycast(Vec3(0.5f, 0.5f, -1), Vec3(0, 0, 1), 10.0f));
}

// The target stands straight ahead at z = 3, so with good input these rays would hit it. Each bad
// value is passed to the single ray, the full list and the capsule sweep, and all must report
// nothing.
TEST_F(PhysicsTest, badRayInputHitsNothing) {
    box("Target", Vec3(0, 0, 3), false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Vec3 origin, direction;
        float distance;
    };
    const Case cases[] = {
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 10.0f},  {"negative distance", {0, 0, 0}, {0, 0, 1}, -1.0f},
        {"zero distance", {0, 0, 0}, {0, 0, 1}, 0.0f},    {"NaN distance", {0, 0, 0}, {0, 0, 1}, nan},
        {"NaN direction", {0, 0, 0}, {nan, 0, 1}, 10.0f}, {"NaN origin", {nan, 0, 0}, {0, 0, 1}, 10.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(physics.raycast(c.origin, c.direction, c.distance, Physics::kAllLayers, true)) << c.what;
        std::vector<RaycastHit> hits;
        EXPECT_EQ(physics.raycastAll(c.origin, c.direction, c.distance, Physics::kAllLayers, hits), 0)
            << c.what;
        EXPECT_FALSE(physics.capsuleCast(c.origin, c.origin + Vec3(0, 1, 0), 0.3f, c.direction, c.distance))
            << c.what;
    }
    // An infinite distance is fine, and an unnormalised direction is normalised.
    auto hit = physics.raycast(Vec3(0, 0, 0), Vec3(0, 0, 7), Physics::kInfinity);
    ASSERT_TRUE(hit);
    // The face is at 3 - 0.5 = 2.5. The direction has length 7, so this also shows that distance
    // is given in world units and not in multiples of the direction.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, triggerEnterAndExitFireOnceEach) {
    GameObject& zone = box("Zone", Vec3(0, 0, 0), false);
    zone.getComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.addComponent<ContactLog>();
    GameObject& ball = world.createObject("Ball");
    ball.transform().setPosition(Vec3(-3, 0, 0));
    ball.addComponent<SphereCollider>().radius = 0.25f;
    auto& rb = ball.addComponent<Rigidbody>();
    rb.useGravity = false;
    rb.velocity = Vec3(3, 0, 0);
    auto& ballLog = ball.addComponent<ContactLog>();
    world.runFor(2.5f);
    EXPECT_GT(ball.transform().position().x, 3.0f) << "a trigger blocks nothing";
    EXPECT_EQ(zoneLog.triggerEnters, 1);
    EXPECT_EQ(zoneLog.triggerExits, 1);
    EXPECT_EQ(ballLog.triggerEnters, 1);
    EXPECT_EQ(ballLog.triggerExits, 1);
    EXPECT_EQ(zoneLog.others, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_EQ(zoneLog.collisionEnters, 0);
}

// The zone spans y = 0 to 1, so the box overlaps it from the start and comes to rest inside.
// Falling asleep must not look like leaving.
TEST_F(PhysicsTest, aBodyRestingInsideATriggerStaysInsideWhileAsleep) {
    floor();
    GameObject& zone = box("Zone", Vec3(0, 0.5f, 0), false);
    zone.getComponent<BoxCollider>()->isTrigger = true;
    zone.getComponent<BoxCollider>()->size = Vec3(3, 1, 3);
    auto& log = zone.addComponent<ContactLog>();
    GameObject& b = box("Box", Vec3(0, 1, 0));
    world.runFor(6.0f);
    EXPECT_TRUE(b.getComponent<Rigidbody>()->sleeping);
    EXPECT_EQ(log.triggerEnters, 1);
    EXPECT_EQ(log.triggerExits, 0);

    // Deactivating the body inside reports it gone once.
    b.setActive(false);
    world.step(2);
    EXPECT_EQ(log.triggerExits, 1);
}

// Each side gets the contact from its own point of view: the normal points towards the receiver
// and the relative velocity is the other's minus its own. For the falling box both are positive in
// y, for the floor both negative.
TEST_F(PhysicsTest, aCollisionDeliversItsContactNormalToBothObjects) {
    GameObject& f = floor();
    auto& floorLog = f.addComponent<ContactLog>();
    GameObject& b = box("Box", Vec3(0, 2, 0));
    auto& boxLog = b.addComponent<ContactLog>();
    world.runFor(3.0f);
    ASSERT_EQ(boxLog.collisionEnters, 1);
    ASSERT_EQ(floorLog.collisionEnters, 1);

    const Collision& onBox = boxLog.lastCollision;
    EXPECT_EQ(onBox.gameObject.get(), &f);
    EXPECT_FALSE(onBox.rigidbody);
    // thisCollider is the receiver's own collider, while gameObject and rigidbody describe the
    // other side.
    EXPECT_EQ(onBox.thisCollider.get(), b.getComponent<BoxCollider>());
    ASSERT_GT(onBox.contactCount(), 0);
    for (const ContactPoint& p : onBox.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "points from the floor towards the box";
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    }
    // The floor stood still; the box came down at about sqrt(2 g h).
    EXPECT_GT(onBox.relativeVelocity.y, 4.0f);

    const Collision& onFloor = floorLog.lastCollision;
    EXPECT_EQ(onFloor.gameObject.get(), &b);
    EXPECT_EQ(onFloor.rigidbody.get(), b.getComponent<Rigidbody>());
    ASSERT_GT(onFloor.contactCount(), 0);
    EXPECT_NEAR(onFloor.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_LT(onFloor.relativeVelocity.y, -4.0f);
}

// Destroys its own object the moment anything touches it.
class SelfDestruct : public Component {
public:
    FIELDS(SelfDestruct)

protected:
    void onCollisionEnter(const Collision&) override { world().destroyImmediate(gameObject()); }
    void onTriggerEnter(Collider&) override { world().destroyImmediate(gameObject()); }
};

// Two deaths during delivery are covered: the falling box by a collision and the zone by a
// trigger. Both carry a ContactLog behind the component that destroys them, so delivery must not
// go on to it.
TEST_F(PhysicsTest, anObjectDestroyedInsideItsContactCallbackEndsDeliveryCleanly) {
    GameObject& f = floor();
    f.addComponent<ContactLog>();
    GameObject& zone = box("Zone", Vec3(3, 0.5f, 0), false);
    zone.getComponent<BoxCollider>()->isTrigger = true;
    zone.addComponent<SelfDestruct>();
    zone.addComponent<ContactLog>(); // after the one that destroys
    GameObject& b = box("Box", Vec3(0, 1, 0));
    b.addComponent<SelfDestruct>();
    b.addComponent<ContactLog>();
    // Starts 3 units short of the zone on the floor and slides into it, which sets off the zone's
    // trigger callback.
    GameObject& c = box("Rolling", Vec3(3, 0.5f, -3));
    c.getComponent<Rigidbody>()->velocity = Vec3(0, 0, 4);
    world.runFor(2.0f);
    EXPECT_EQ(world.find("Box"), nullptr);
    EXPECT_EQ(world.find("Zone"), nullptr);
    // The floor hears of the rolling box for sure; of the one that destroyed itself at once only
    // when its side of the pair was delivered first, which depends on handle order.
    const int floorHeard = f.getComponent<ContactLog>()->collisionEnters;
    EXPECT_GE(floorHeard, 1);
    EXPECT_LE(floorHeard, 2);
}

// Deactivating takes the body and its collider out at once: the ray made right after it, with no
// step between, reaches the floor. The transform can still be moved meanwhile, and the body starts
// again from there.
TEST_F(PhysicsTest, deactivatingRemovesBodiesAndReactivatingRestoresThem) {
    floor();
    GameObject& b = box("Box", Vec3(0, 0.5f, 0));
    world.runFor(0.5f);
    ASSERT_TRUE(physics.raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f).value().gameObject == &b);

    b.setActive(false);
    // Zero and not one, since the floor has a collider but no Rigidbody.
    EXPECT_EQ(physics.bodyCount(), 0);
    auto hit = physics.raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Floor");

    b.transform().setPosition(Vec3(0, 3, 0));
    b.setActive(true);
    world.runFor(3.0f);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.03f) << "simulated again from where it was put";
}

TEST_F(PhysicsTest, aDestroyedObjectLeavesNoBodyBehind) {
    floor();
    GameObject& b = box("Box", Vec3(0, 0.6f, 0));
    auto& log = world.createObject("Listener").addComponent<ContactLog>();
    (void)log;
    world.step(); // touching: a collision waits for delivery
    // Taken before the destroy, so the test can ask later whether the collider is gone without
    // touching freed memory.
    Ref<Collider> collider = b.getComponent<BoxCollider>();
    world.destroy(b);
    world.step(3);
    EXPECT_FALSE(collider);
    EXPECT_EQ(physics.bodyCount(), 0);
    // What remains is the floor's collider, and the ray that used to meet the box now goes through
    // to it.
    EXPECT_EQ(physics.colliderCount(), 1);
    EXPECT_EQ(physics.raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f)->gameObject->name(), "Floor");
}

TEST_F(PhysicsTest, clonesOfABoxTemplateSimulateOnTheirOwn) {
    floor();
    GameObject& prototype = world.createPrototype("BoxTemplate");
    prototype.addComponent<BoxCollider>().size = Vec3(0.5f);
    prototype.addComponent<Rigidbody>().mass = 2.0f;
    world.step();
    EXPECT_EQ(physics.bodyCount(), 0) << "a template never simulates";
    GameObject& a = world.instantiate(prototype, Vec3(-2, 2, 0), math::identity());
    GameObject& b = world.instantiate(prototype, Vec3(2, 4, 0), math::identity());
    // The bodies exist as soon as instantiate() returns, before any step.
    EXPECT_EQ(physics.bodyCount(), 2);
    world.runFor(4.0f);
    EXPECT_NEAR(a.transform().position().y, 0.25f, 0.03f);
    EXPECT_NEAR(b.transform().position().y, 0.25f, 0.03f);
    EXPECT_EQ(physics.raycast(Vec3(2, 5, 0), Vec3(0, -1, 0), 10.0f)->gameObject.get(), &b);
    // The clones fell and their prototype did not move, so they share no transform or body with
    // it.
    EXPECT_EQ(prototype.transform().position(), Vec3(0.0f));
}

// Only the component is destroyed, so the object and its collider stay. The height is read after
// the step that removes the body, because the box still falls during that frame.
TEST_F(PhysicsTest, removingTheRigidbodyLeavesAStaticCollider) {
    GameObject& b = box("Box", Vec3(0, 3, 0));
    world.step(5);
    world.destroy(*b.getComponent<Rigidbody>()); // gone at the end of the next frame
    world.step();
    const float y = b.transform().position().y;
    world.step(20);
    EXPECT_FLOAT_EQ(b.transform().position().y, y);
    auto hit = physics.raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject.get(), &b);
    // The ray still finds the box, now without a body, like any fixed obstacle.
    EXPECT_FALSE(hit->rigidbody);
}

// The cart has a Rigidbody but no collider of its own; its children supply the shapes. The box's
// half height and the ball's radius are both 0.25, so the cart rests level at y = 0.25.
TEST_F(PhysicsTest, childCollidersMoveWithTheBodyAbove) {
    floor();
    GameObject& cart = world.createObject("Cart");
    cart.transform().setPosition(Vec3(0, 3, 0));
    auto& rb = cart.addComponent<Rigidbody>();
    // Keeps the cart from tipping while it lands on two different shapes, so the children's x
    // positions stay exact.
    rb.constraints = RigidbodyConstraints::FreezeRotation;
    GameObject& left = world.createObject("Left", &cart.transform());
    left.transform().setLocalPosition(Vec3(-1, 0, 0));
    left.addComponent<BoxCollider>().size = Vec3(0.5f);
    GameObject& right = world.createObject("Right", &cart.transform());
    right.transform().setLocalPosition(Vec3(1, 0, 0));
    right.addComponent<SphereCollider>().radius = 0.25f;
    world.runFor(4.0f);

    EXPECT_NEAR(cart.transform().position().y, 0.25f, 0.03f) << "rests on both children";
    EXPECT_NEAR(right.transform().position().x, 1.0f, 1e-3f);
    auto hit = physics.raycast(Vec3(1, 5, 0), Vec3(0, -1, 0), 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject.get(), &right);
    // A hit names the child that was struck as the object, but the body belongs to the parent.
    EXPECT_EQ(hit->rigidbody.get(), &rb);
}

TEST_F(PhysicsTest, staticCollidersFollowTheirParentsAndScale) {
    GameObject& door = world.createObject("Door");
    GameObject& panel = world.createObject("Panel", &door.transform());
    panel.transform().setLocalPosition(Vec3(0, 0, 2));
    panel.addComponent<BoxCollider>();
    world.step();
    ASSERT_TRUE(physics.raycast(Vec3(0, 5, 2), Vec3(0, -1, 0), 10.0f));

    // Moving or scaling the parent reaches the panel's collider without a step, because the next
    // ray already sees it. Scaled by 4 in y, the unit box reaches up to 2.
    door.transform().setPosition(Vec3(10, 0, 0)); // as a tween would
    door.transform().setLocalScale(Vec3(1, 4, 1));
    auto hit = physics.raycast(Vec3(10, 5, 2), Vec3(0, -1, 0), 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 2.0f, 1e-3f) << "the doubled height";
    EXPECT_FALSE(physics.raycast(Vec3(0, 5, 2), Vec3(0, -1, 0), 10.0f));

    // Reparented under another object, it goes along with that one.
    GameObject& cart = world.createObject("Cart");
    // With false the panel keeps its local offset (0, 0, 2), so once the cart is at x = -10 the
    // panel is found at (-10, 0, 2).
    panel.transform().setParent(&cart.transform(), false);
    cart.transform().setPosition(Vec3(-10, 0, 0));
    EXPECT_TRUE(physics.raycast(Vec3(-10, 5, 2), Vec3(0, -1, 0), 10.0f));
}

// The pair is set in one order and asked for in the other, so the rule has to be symmetric. The
// floor is on the default layer, and the box falls through it.
TEST_F(PhysicsTest, ignoredLayerPairsPassThroughEachOther) {
    const int ghosts = world.layers().define("Ghosts");
    floor();
    GameObject& b = box("Ghost", Vec3(0, 2, 0));
    b.setLayer(ghosts);
    physics.ignoreLayerCollision(ghosts, Layers::kDefault);
    EXPECT_TRUE(physics.getIgnoreLayerCollision(Layers::kDefault, ghosts));
    world.runFor(1.5f);
    EXPECT_LT(b.transform().position().y, -1.0f);
}

// Moving a body onto a layer its support ignores ends the contact at once, awake or asleep: it
// falls through, and a trigger it rested in reports it gone.
TEST_F(PhysicsTest, aBodyMovedToAnIgnoredLayerLeavesWhatItTouches) {
    struct Case {
        const char* name;
        float settle; // seconds on the floor before the layer changes
    };
    for (const Case& c : {Case{"awake", 0.4f}, Case{"asleep", 4.0f}}) {
        SCOPED_TRACE(c.name);
        World w{World::Config{1.0f / 50.0f, 3}};
        Physics& p = w.system<Physics>();
        const int ghosts = w.layers().define("Ghosts");
        p.ignoreLayerCollision(ghosts, Layers::kDefault);
        GameObject& ground = w.createObject("Floor");
        ground.transform().setPosition(Vec3(0, -0.5f, 0));
        ground.addComponent<BoxCollider>().size = Vec3(40, 1, 40);
        GameObject& zone = w.createObject("Zone");
        zone.transform().setPosition(Vec3(0, 0.5f, 0));
        auto& zoneShape = zone.addComponent<BoxCollider>();
        zoneShape.isTrigger = true;
        zoneShape.size = Vec3(3, 1, 3);
        auto& zoneLog = zone.addComponent<ContactLog>();
        GameObject& b = w.createObject("Box");
        b.transform().setPosition(Vec3(0, 0.5f, 0));
        b.addComponent<BoxCollider>();
        auto& rb = b.addComponent<Rigidbody>();
        w.runFor(c.settle);
        ASSERT_NEAR(b.transform().position().y, 0.5f, 0.05f);
        ASSERT_EQ(zoneLog.triggerEnters, 1);

        b.setLayer(ghosts);
        w.runFor(1.5f);
        EXPECT_LT(b.transform().position().y, -1.0f) << "still standing on the floor";
        EXPECT_FALSE(rb.sleeping);
        EXPECT_EQ(zoneLog.triggerExits, 1);
        EXPECT_EQ(zoneLog.triggerEnters, 1);
    }
}

// Enter is reported per touch, not per frame or per waking. Sleep and wakeUp() leave the contact
// in place; lifting the box ends it, so the next fall counts as a second landing.
TEST_F(PhysicsTest, aLandingIsHeardOnceWhileTheBoxSleepsAndWakesOnTheFloor) {
    floor();
    GameObject& b = box("Box", Vec3(0, 0.8f, 0));
    auto& log = b.addComponent<ContactLog>();
    auto& rb = *b.getComponent<Rigidbody>();
    world.runFor(4.0f);
    ASSERT_TRUE(rb.sleeping);
    EXPECT_EQ(log.collisionEnters, 1);
    rb.wakeUp(); // still touching the floor: no second landing
    world.runFor(0.5f);
    EXPECT_EQ(log.collisionEnters, 1);
    b.transform().setPosition(Vec3(0, 2, 0)); // lifted and dropped again: a new landing
    world.runFor(2.0f);
    EXPECT_EQ(log.collisionEnters, 2);
}

TEST_F(PhysicsTest, disabledCollidersAndGravityOffAndForces) {
    floor();
    GameObject& b = box("Box", Vec3(0, 2, 0));
    auto& rb = *b.getComponent<Rigidbody>();
    rb.useGravity = false;
    world.step(20);
    EXPECT_NEAR(b.transform().position().y, 2.0f, 1e-4f);

    // VelocityChange ignores the mass and adds 2 directly. Impulse divides by it: 2 / 2 adds 1 and
    // makes 3, which over one second moves the box 3 units. Gravity is off, so the floor does not
    // slow it.
    rb.addForce(Vec3(0, 0, 2), ForceMode::VelocityChange);
    EXPECT_FLOAT_EQ(rb.velocity.z, 2.0f) << "at once";
    rb.mass = 2.0f;
    rb.addForce(Vec3(0, 0, 2), ForceMode::Impulse);
    EXPECT_FLOAT_EQ(rb.velocity.z, 3.0f);
    world.step(50); // one second
    EXPECT_NEAR(b.transform().position().z, 3.0f, 0.05f);

    rb.useGravity = true;
    // With its collider disabled the body is still simulated, but has nothing left to land with.
    b.getComponent<BoxCollider>()->setEnabled(false);
    world.runFor(1.5f);
    EXPECT_LT(b.transform().position().y, -1.0f) << "no collider: falls through";
}

// Everything asleep, the step looks at little; a field written on a sleeping body or its collider
// still counts from the next step on.
TEST_F(PhysicsTest, editsToASleepingBoxTakeEffectAtTheNextStep) {
    struct Case {
        const char* name;
        void (*edit)(GameObject& box, Rigidbody& rb);
        bool (*holds)(const GameObject& box);
    };
    const Case cases[] = {
        {"velocity", [](GameObject&, Rigidbody& rb) { rb.velocity = Vec3(2, 0, 0); },
         [](const GameObject& b) { return b.transform().position().x > 0.5f; }},
        {"force", [](GameObject&, Rigidbody& rb) { rb.addForce(Vec3(0, 0, 400)); },
         [](const GameObject& b) { return b.transform().position().z > 0.5f; }},
        {"gravity off",
         [](GameObject&, Rigidbody& rb) {
             rb.useGravity = false;
             rb.velocity = Vec3(0, 1, 0);
         },
         [](const GameObject& b) { return b.transform().position().y > 1.2f; }},
        {"bigger box", [](GameObject& b, Rigidbody&) { b.getComponent<BoxCollider>()->size = Vec3(3); },
         [](const GameObject& b) { return b.transform().position().y > 1.2f; }},
        {"kinematic",
         [](GameObject& b, Rigidbody& rb) {
             rb.isKinematic = true;
             b.transform().setPosition(Vec3(0, 3, 0));
         },
         [](const GameObject& b) { return b.transform().position().y == 3.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w{World::Config{1.0f / 50.0f, 3}};
        w.system<Physics>();
        GameObject& ground = w.createObject("Floor");
        ground.transform().setPosition(Vec3(0, -0.5f, 0));
        ground.addComponent<BoxCollider>().size = Vec3(40, 1, 40);
        GameObject& b = w.createObject("Box");
        b.transform().setPosition(Vec3(0, 0.5f, 0));
        b.addComponent<BoxCollider>();
        auto& rb = b.addComponent<Rigidbody>();
        w.runFor(4.0f);
        ASSERT_TRUE(rb.sleeping);
        c.edit(b, rb);
        w.runFor(1.0f);
        EXPECT_TRUE(c.holds(b)) << b.transform().position().x << " " << b.transform().position().y << " "
                                << b.transform().position().z;
    }
}

// A trigger that never moves remembers what it touched; a body moved into it or out of it, or a
// part of a body moved in place, must still be heard. The crate's parts reach past two sides of
// the trigger, so its bounds overlap the trigger's all along.
TEST_F(PhysicsTest, aBodyOrItsPartMovedIntoAStillTriggerIsHeardEnteringAndLeaving) {
    struct Case {
        const char* name;
        bool kinematic;
        bool movePart; // the part's own object, not the body's
    };
    for (const Case& c : {Case{"sleeping body", false, false}, Case{"kinematic body", true, false},
                          Case{"part of a kinematic body", true, true}}) {
        SCOPED_TRACE(c.name);
        World w{World::Config{1.0f / 50.0f, 3}};
        GameObject& ground = w.createObject("Floor");
        ground.transform().setPosition(Vec3(0, -0.5f, 0));
        ground.addComponent<BoxCollider>().size = Vec3(40, 1, 40);
        GameObject& zone = w.createObject("Zone");
        zone.transform().setPosition(Vec3(5, 0.5f, 3));
        auto& zoneShape = zone.addComponent<BoxCollider>();
        zoneShape.isTrigger = true;
        zoneShape.size = Vec3(2, 1, 2);
        auto& log = zone.addComponent<ContactLog>();
        GameObject& crate = w.createObject("Crate");
        crate.transform().setPosition(Vec3(0, 0.5f, 0));
        crate.addComponent<BoxCollider>();
        auto& rb = crate.addComponent<Rigidbody>();
        rb.isKinematic = c.kinematic;
        for (Vec3 at : {Vec3(5, 0, 0), Vec3(0, 0, 3)}) {
            GameObject& part = w.createObject("Part", &crate.transform());
            part.addComponent<BoxCollider>().size = Vec3(0.5f);
            part.transform().setLocalPosition(at);
        }
        w.runFor(4.0f);
        ASSERT_TRUE(c.kinematic || rb.sleeping);
        ASSERT_EQ(log.triggerEnters, 0);

        Transform& moved = c.movePart ? *crate.transform().children().back() : crate.transform();
        const Vec3 away = moved.position();
        moved.setPosition(c.movePart ? Vec3(5, 0.5f, 3) : Vec3(0, 0.5f, 2.5f));
        w.step(3);
        EXPECT_EQ(log.triggerEnters, 1);
        EXPECT_EQ(log.triggerExits, 0);
        moved.setPosition(away);
        w.step(3);
        EXPECT_EQ(log.triggerExits, 1);
        EXPECT_EQ(log.triggerEnters, 1);
    }
}

TEST_F(PhysicsTest, aColliderMovedIntoASleepingBoxIsHeardByBoth) {
    floor();
    GameObject& b = box("Box", Vec3(0, 0.5f, 0));
    auto& boxLog = b.addComponent<ContactLog>();
    GameObject& pusher = box("Pusher", Vec3(-3, 0.5f, 0), false);
    auto& pusherLog = pusher.addComponent<ContactLog>();
    world.runFor(4.0f);
    ASSERT_TRUE(b.getComponent<Rigidbody>()->sleeping);
    ASSERT_EQ(boxLog.collisionEnters, 1); // the landing
    for (int i = 0; i < 50; ++i) {
        pusher.transform().setPosition(Vec3(-3.0f + 0.05f * float(i), 0.5f, 0));
        world.step();
    }
    EXPECT_EQ(boxLog.collisionEnters, 2);
    EXPECT_EQ(pusherLog.collisionEnters, 1);
    EXPECT_GT(b.transform().position().x, 0.1f) << "pushed";
}

TEST_F(PhysicsTest, aRayFromTheScreenCentreHitsWhatTheCameraLooksAt) {
    box("Target", Vec3(0, 1, 5), false);
    GameObject& eye = world.createObject("Eye");
    eye.transform().setPosition(Vec3(0, 1, 0));
    auto& camera = eye.addComponent<Camera>();
    auto hit = physics.raycast(camera.screenPointToRay(Vec2(640, 360)), 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Target");
    EXPECT_FALSE(physics.raycast(camera.screenPointToRay(Vec2(0, 0)), 20.0f)) << "the corner looks past it";
}

// The wall's face is at 3 - 0.5 = 2.5, and the capsule's surface leads its axis by 0.3, so the
// sweep goes 2.2. The held box would stop it after 0.2 if the tree under self were not left out.
TEST_F(PhysicsTest, aCapsuleSweepStopsAtAWallAndSkipsItsOwnTree) {
    GameObject& wall = box("Wall", Vec3(0, 1, 3), false);
    (void)wall;
    GameObject& self = world.createObject("Self");
    GameObject& held = box("Held", Vec3(0, 1, 1), false);
    // The sweep is given self as the tree to skip, so the held box has to be its child to be
    // ignored.
    held.transform().setParent(&self.transform());
    auto hit = physics.capsuleCast(Vec3(0, 0.5f, 0), Vec3(0, 1.5f, 0), 0.3f, Vec3(0, 0, 1), 10.0f,
                                   Physics::kAllLayers, &self.transform());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Wall");
    EXPECT_NEAR(hit->distance, 2.2f, 0.02f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-2f);
}

TEST_F(PhysicsTest, aCapsuleCheckFindsWhatItWouldOverlapButNotWhatItRestsOn) {
    floor();
    box("Crate", Vec3(2, 0.5f, 0), false); // a 1 m cube standing on the floor, x from 1.5 to 2.5
    GameObject& trigger = box("Zone", Vec3(-2, 1, 0), false);
    trigger.getComponent<BoxCollider>()->isTrigger = true;
    GameObject& self = world.createObject("Self");
    GameObject& held = box("Held", Vec3(0, 1, 4), false);
    held.transform().setParent(&self.transform());
    const float r = 0.3f;
    struct Case {
        const char* what;
        float x, z, lift;
        const Transform* ignore;
        bool overlaps;
    };
    const Case cases[] = {
        {"open floor, lifted clear of it", 0, 0, 0.02f, nullptr, false},
        {"standing on the floor", 0, 0, 0.0f, nullptr, false},
        {"sunk into the floor", 0, 0, -0.2f, nullptr, true},
        {"inside the crate", 2, 0, 0.02f, nullptr, true},
        {"half a radius into the crate's side", 1.5f - r * 0.5f, 0, 0.02f, nullptr, true},
        {"a hand's width off the crate", 1.5f - r - 0.1f, 0, 0.02f, nullptr, false},
        {"a trigger is no obstacle", -2, 0, 0.02f, nullptr, false},
        {"its own tree is skipped", 0, 4, 0.02f, &self.transform(), false},
        {"what it holds counts otherwise", 0, 4, 0.02f, nullptr, true},
    };
    for (const Case& c : cases) {
        const Vec3 feet(c.x, c.lift, c.z);
        EXPECT_EQ(physics.checkCapsule(feet + Vec3(0, r, 0), feet + Vec3(0, 1.8f - r, 0), r,
                                       Physics::kAllLayers, c.ignore),
                  c.overlaps)
            << c.what;
    }
    EXPECT_FALSE(physics.checkCapsule(Vec3(NAN), Vec3(0, 1, 0), r)) << "bad input overlaps nothing";
    EXPECT_FALSE(physics.checkCapsule(Vec3(2, 0.5f, 0), Vec3(2, 1, 0), -1.0f));
}

} // namespace

// The game's own integrator: Euler steps against the closed form, the force modes, freezes, the
// collision response, and the guards against a mass or force that would corrupt the motion.
#include "physics/MyRigidbody.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Moves the game's own rigid body in fixed steps and compares velocity, position and angles with
// values worked out by hand. Bodies come from body(), which keeps the default settings, or from
// floating(), which removes gravity and drag so that only the test's own input acts. Forces are
// added and then taken up by world.step(), while contacts are either handed over directly or, in
// one test, produced by the engine. Many tests take one step before their real input, so that the
// body's first run is already behind it.
constexpr float kDt = 1.0f / 50.0f; // one physics step per frame

class MyRigidbodyTest : public ::testing::Test {
protected:
    // Each step advances 0.02 seconds and integrates once, so world.step(50) is one second of
    // motion.
    World world{World::Config{kDt, 1}};
    // The log is shared by all tests, so it is cleared to keep Log::contains() from matching a
    // message of an earlier one.
    MyRigidbodyTest() { Log::clear(); }

    // The mesh collider is added before the body, so it is in place when the body first runs. The
    // world owns the object; callers just hold a reference.
    MyRigidbody& body(Vec3 position = Vec3(0.0f), bool withMesh = true) {
        GameObject& o = world.createObject("Trolley");
        o.transform().setPosition(position);
        if (withMesh) o.addComponent<MeshCollider>().setMesh(primitives::box());
        return o.addComponent<MyRigidbody>();
    }
    // A body that only moves by what the test gives it.
    MyRigidbody& floating() {
        MyRigidbody& b = body(Vec3(0.0f), false);
        b.useGravity = false;
        b.drag = 0.0f;
        b.angularDrag = 0.0f;
        return b;
    }
    // Hands a contact straight to the body without the engine's detection, so the number of
    // contacts and their normals are exactly those the test wrote.
    void deliver(MyRigidbody& b, const Collision& c) { b.sendCollisionEnter(c); }
};

// After n steps the semi-implicit fall is g * dt * dt * n * (n + 1) / 2, which exceeds the closed
// form by half of g * dt * t. With a g of 10 and 50 steps that is 5.1 against 5.0, so the allowed
// error is the expected one plus a little rounding.
TEST_F(MyRigidbodyTest, aFallingBodyFollowsTheClosedFormWithinEulersError) {
    MyRigidbody& b = body({0.0f, 100.0f, 0.0f});
    b.drag = 0.0f;
    // Taken as a magnitude; the minus signs below give the direction.
    const float g = std::abs(world.system<Physics>().gravity.y);
    world.step(1);
    // Drag comes before the force, and the position uses the new velocity (semi-implicit Euler).
    EXPECT_NEAR(b.velocity.y, -g * kDt, 1e-5f);
    EXPECT_NEAR(b.transform().position().y, 100.0f - g * kDt * kDt, 1e-4f);
    world.step(49);
    const float t = 50.0f * kDt;
    const float closedForm = 100.0f - 0.5f * g * t * t;
    const float euler = b.transform().position().y;
    EXPECT_LT(euler, closedForm);                               // the semi-implicit step runs ahead
    EXPECT_NEAR(euler, closedForm, 0.5f * g * kDt * t + 1e-3f); // by half a step's velocity at most
    EXPECT_TRUE(Log::contains("Using a non-convex Mesh Collider."));
}

// The two velocities tell the modes apart: some act inside the call, others wait in an accumulator
// for the next step. Only the x component is compared.
struct ModeCase {
    const char* name;
    ForceMode mode;
    float mass;
    Vec3 force;
    Vec3 velocityAtOnce;    // right after the call, before a step
    Vec3 velocityAfterStep; // after one step
};
// Test lists and failures name the case, not its bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

// With mass 2 and force 4, Force gives 4 / 2 * 0.02 = 0.04 and Acceleration, which ignores the
// mass, 0.08, both after the step. Impulse gives 4 / 2 = 2 and VelocityChange 4, both at once. A
// value outside the enumeration changes nothing.
const ModeCase kModes[] = {
    {"Force", ForceMode::Force, 2.0f, {4, 0, 0}, {0, 0, 0}, {4.0f / 2.0f * kDt, 0, 0}},
    {"Acceleration", ForceMode::Acceleration, 2.0f, {4, 0, 0}, {0, 0, 0}, {4.0f * kDt, 0, 0}},
    {"Impulse", ForceMode::Impulse, 2.0f, {4, 0, 0}, {2, 0, 0}, {2, 0, 0}},
    {"VelocityChange", ForceMode::VelocityChange, 2.0f, {4, 0, 0}, {4, 0, 0}, {4, 0, 0}},
    {"UnknownMode", static_cast<ForceMode>(9), 2.0f, {4, 0, 0}, {0, 0, 0}, {0, 0, 0}},
};

// Adds WithParamInterface to the existing fixture; TestWithParam would bring in a second Test base
// class.
class ForceModes : public MyRigidbodyTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModes, changeTheVelocityAsTheModeSays) {
    const ModeCase& c = GetParam();
    // Torque is held to the same numbers as force, so it is divided by the plain mass and not by a
    // moment of inertia.
    for (bool torque : {false, true}) {
        MyRigidbody& b = floating();
        b.mass = c.mass;
        world.step(1); // first run
        if (torque)
            b.AddTorque(c.force, c.mode);
        else
            b.AddForce(c.force, c.mode);
        // A reference, so the check after the step reads the updated velocity.
        const Vec3& v = torque ? b.angularVelocity : b.velocity;
        EXPECT_NEAR(v.x, c.velocityAtOnce.x, 1e-6f) << (torque ? "torque" : "force");
        world.step(1);
        EXPECT_NEAR(v.x, c.velocityAfterStep.x, 1e-6f) << (torque ? "torque" : "force");
        // The accumulators must be empty after a step, or the same force would be applied again in
        // the next one.
        EXPECT_EQ(b.forceAccumulator, Vec3(0.0f));
        EXPECT_EQ(b.torqueAccumulator, Vec3(0.0f));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes, testing::ValuesIn(kModes),
                         [](const testing::TestParamInfo<ModeCase>& info) {
                             return std::string(info.param.name);
                         });

// The plain force is dropped, not kept for the time the body stops being kinematic. The velocity
// change does reach the stored velocity, giving (1, 0, 5), but the position ignores that velocity.
TEST_F(MyRigidbodyTest, aKinematicBodyKeepsStillAndDiscardsItsForces) {
    MyRigidbody& b = body({1.0f, 2.0f, 3.0f});
    b.isKinematic = true;
    b.velocity = {1.0f, 0.0f, 0.0f};
    world.step(1);
    b.AddForce({100.0f, 0.0f, 0.0f});
    b.AddForce({0.0f, 0.0f, 5.0f}, ForceMode::VelocityChange); // still changes the stored velocity
    world.step(3);
    EXPECT_EQ(b.transform().position(), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(b.velocity, Vec3(1.0f, 0.0f, 5.0f));
    EXPECT_EQ(b.forceAccumulator, Vec3(0.0f));
}

// Ten steps are 0.2 seconds, so z moves 2 * 0.2 = 0.4, while x would have moved 0.6 without the
// freeze. The free z rotation turns 0.2 radians, about 11 degrees, well above the limit of 5.
TEST_F(MyRigidbodyTest, frozenAxesKeepTheirCoordinateAndAngleButNotTheirVelocity) {
    MyRigidbody& b = floating();
    world.step(1);
    b.transform().setEulerAngles({0.0f, 30.0f, 0.0f});
    b.freezePositionX = true;
    b.freezeRotationY = true;
    b.velocity = {3.0f, 0.0f, 2.0f};
    b.angularVelocity = {0.0f, 2.0f, 1.0f};
    world.step(10);
    EXPECT_FLOAT_EQ(b.transform().position().x, 0.0f);
    EXPECT_NEAR(b.transform().position().z, 2.0f * 10.0f * kDt, 1e-4f);
    EXPECT_EQ(b.velocity.x, 3.0f);
    EXPECT_NEAR(b.transform().eulerAngles().y, 30.0f, 1e-2f);
    // Angles may be reported as 350 instead of -10; the remainder maps both to the same small
    // turn.
    EXPECT_GT(std::abs(std::remainder(b.transform().eulerAngles().z, 360.0f)), 5.0f); // z turned
}

// The drag is 3 / 0.02 = 150, three times what stops the body in a step. Without a lower limit the
// factor would be 1 - 150 * 0.02 = -2 and the velocity would flip from 5 to -10.
TEST_F(MyRigidbodyTest, aDragOfOneOverTheStepStopsTheBodyInOneStep) {
    MyRigidbody& b = floating();
    b.drag = 1.0f / kDt * 3.0f;
    b.velocity = {5.0f, 0.0f, 0.0f};
    world.step(1);
    EXPECT_EQ(b.velocity, Vec3(0.0f));
}

struct BounceCase {
    const char* name;
    float restitution;
    float expectedVelocityY; // after one contact with an equal mass, no friction
};
// Test lists and failures name the case, not its bytes.
void PrintTo(const BounceCase& c, std::ostream* os) {
    *os << c.name;
}

// The approach is 2 and the body's share half, so the change is (1 + restitution) * 2 / 2. Without
// restitution that is 1 and leaves -1; with full restitution it is 2 and leaves 0.
const BounceCase kBounces[] = {{"InelasticHalvesTheApproach", 0.0f, -1.0f},
                               {"ElasticRemovesAllOfIt", 1.0f, 0.0f}};

class Bounce : public MyRigidbodyTest, public testing::WithParamInterface<BounceCase> {};

TEST_P(Bounce, alongTheContactNormalByTheMassShare) {
    MyRigidbody& b = floating();
    b.restitution = GetParam().restitution;
    // Friction is off, since it would take its own part of the velocity and blur the expected
    // value.
    b.friction = 0.0f;
    world.step(1);
    GameObject& other = world.createObject("Crate");
    other.addComponent<BoxCollider>();
    Rigidbody& otherBody = other.addComponent<Rigidbody>();
    otherBody.mass = 1.0f;
    b.velocity = {0.0f, -2.0f, 0.0f};
    Collision c;
    c.gameObject = other;
    c.rigidbody = otherBody;
    // The second vector is the contact normal; it points up, against the body's downward velocity.
    c.contacts.push_back(ContactPoint{Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f), 0.0f});
    deliver(b, c);
    EXPECT_NEAR(b.velocity.y, GetParam().expectedVelocityY, 1e-6f);
    EXPECT_TRUE(Log::contains("Collision detected with: Crate"));
}

INSTANTIATE_TEST_SUITE_P(Restitution, Bounce, testing::ValuesIn(kBounces),
                         [](const testing::TestParamInfo<BounceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MyRigidbodyTest, eachContactStartsFromTheVelocityThePreviousLeftAndFrictionDampsTheWhole) {
    MyRigidbody& b = floating();
    b.restitution = 0.0f;
    b.friction = 1.0f;
    world.step(1);
    b.velocity = {1.0f, -2.0f, 0.0f};
    Collision c; // a static collider: immovable, takes no share
    c.contacts.push_back(ContactPoint{Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f), 0.0f});
    c.contacts.push_back(ContactPoint{Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f), 0.0f});
    deliver(b, c);
    // Against an immovable other each contact removes all of the approach along n, then friction
    // takes dt of the velocity that contact began with; the second starts where the first ended.
    Vec3 v{1.0f, -2.0f, 0.0f};
    // From (1, -2) the first contact leaves (0.98, 0.04), because friction takes 0.02 of the
    // velocity from before the contact. The second starts there and ends at (0.9604, -0.0008).
    for (int i = 0; i < 2; ++i) {
        const Vec3 v0 = v;
        v.y -= v0.y;
        v -= v0 * kDt;
    }
    EXPECT_NEAR(b.velocity.x, v.x, 1e-6f);
    EXPECT_NEAR(b.velocity.y, v.y, 1e-6f);
}

// The one contact here that comes from real collision detection. Both objects sit at height 0.5,
// and the trolley's height is frozen so that the crate meets it squarely.
TEST_F(MyRigidbodyTest, aBoxThrownAtTheBodyPushesItThroughTheEngine) {
    MyRigidbody& trolley = body({0.0f, 0.5f, 0.0f});
    trolley.useGravity = false;
    trolley.freezePositionY = true;
    GameObject& crate = world.createObject("Crate");
    crate.transform().setPosition({0.0f, 0.5f, -3.0f});
    crate.addComponent<BoxCollider>().size = Vec3(0.5f);
    Rigidbody& rb = crate.addComponent<Rigidbody>();
    rb.useGravity = false;
    rb.velocity = {0.0f, 0.0f, 8.0f};
    // The crate covers 8 * 0.02 = 0.16 per step, so 40 steps reach 6.4, more than the distance of
    // 3. The loop ends at the first push.
    for (int i = 0; i < 40 && trolley.velocity.z <= 0.0f; ++i)
        world.step(1);
    EXPECT_TRUE(Log::contains("Collision detected with: Crate"));
    EXPECT_GT(trolley.velocity.z, 0.0f);
}

TEST_F(MyRigidbodyTest, aMissingMeshColliderIsReported) {
    body(Vec3(0.0f), false);
    world.step(1);
    EXPECT_TRUE(Log::contains("Mesh Collider is either missing or convex. Please set it to non-convex."));
}

// NaN needs its own case, because comparisons such as mass <= 0 are false for it and a guard
// written that way would let it through.
TEST_F(MyRigidbodyTest, aBadMassOrForceIsRefusedAndNothingTurnsNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float mass : {0.0f, -1.0f, nan}) {
        MyRigidbody& b = body({0.0f, 5.0f, 0.0f});
        b.mass = mass;
        world.step(1);
        b.AddForce({1.0f, 0.0f, 0.0f}, ForceMode::Impulse);
        world.step(3);
        const Vec3 p = b.transform().position();
        // Gravity is still on, so an unchanged position means that a body with such a mass is not
        // moved at all. A NaN position would fail too, since it equals nothing.
        EXPECT_EQ(p, Vec3(0.0f, 5.0f, 0.0f)) << mass;
        EXPECT_TRUE(std::isfinite(b.velocity.x)) << mass;
    }
    MyRigidbody& ok = floating();
    world.step(1);
    // The NaN force uses the default mode, which waits for the step, and the infinite torque one
    // that acts at once, so both routes must refuse bad values.
    ok.AddForce({nan, 0.0f, 0.0f});
    ok.AddTorque({0.0f, std::numeric_limits<float>::infinity(), 0.0f}, ForceMode::VelocityChange);
    world.step(1);
    EXPECT_EQ(ok.velocity, Vec3(0.0f));
    EXPECT_EQ(ok.angularVelocity, Vec3(0.0f));
    EXPECT_TRUE(std::isfinite(ok.transform().position().x));
}

} // namespace

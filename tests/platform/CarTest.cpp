/*
 * Drives a simulated car over flat ground and checks where it ends up, how fast it goes and which
 * way it faces. The fixture builds the ground and the car, then lets the suspension settle before
 * a test body starts. Tests set the stick or press pedals on the world's shared VirtualControls,
 * advance time with runFor, and only then read the transform and the controller, since input has
 * no effect until the world steps.
 */
#include "platform/World.h"
#include "platform/input/VirtualControls.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"

#include <gtest/gtest.h>

namespace {

class CarTest : public ::testing::Test {
protected:
    World world{World::Config{1.0f / 50.0f, 9}};
    // Fetched from world, so it must stay declared after it: members are initialised in
    // declaration order.
    VirtualControls& controls = world.system<VirtualControls>();
    // These pointers are null until SetUp fills them with objects made through world; the fixture
    // never deletes them.
    GameObject* carObject = nullptr;
    CarController* car = nullptr;
    Rigidbody* body = nullptr;

    void SetUp() override {
        GameObject& ground = world.createObject("Ground");
        // A box 1 thick centred at -0.5 has its top face at y = 0, so heights in the tests are
        // heights above the ground.
        ground.transform().setPosition(Vec3(0, -0.5f, 0));
        ground.addComponent<BoxCollider>().size = Vec3(400, 1, 400);
        carObject = &world.createObject("Car");
        carObject->transform().setPosition(Vec3(0, 1.0f, 0));
        body = &carObject->addComponent<Rigidbody>();
        body->mass = 800.0f;
        carObject->addComponent<BoxCollider>().size = Vec3(1.8f, 0.6f, 4.0f);
        car = &carObject->addComponent<CarController>();
        world.runFor(2.0f); // settles on its wheels
    }
    Vec3 position() const { return carObject->transform().position(); }
};

TEST_F(CarTest, restsOnItsFourWheels) {
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(car->wheelOnGround(i)) << i;
    const float y = position().y;
    // The chassis is 0.6 high, so lying flat on the ground its centre would be at 0.3.
    EXPECT_GT(y, 0.3f) << "the chassis is held above the ground by the suspension";
    world.runFor(1.0f);
    EXPECT_NEAR(position().y, y, 0.01f);
    EXPECT_NEAR(car->wheelPosition(0).x, -0.8f, 0.01f);
    EXPECT_GT(car->wheelPosition(0).z, car->wheelPosition(2).z) << "front wheels ahead";
}

TEST_F(CarTest, drivesForwardOnlyWithTheEngineOn) {
    controls.setStick(Vec2(0, 1));
    world.runFor(2.0f);
    EXPECT_NEAR(position().z, 0.0f, 0.1f) << "engine off: stays parked";
    EXPECT_FALSE(car->isEngineOn);

    car->startEngine();
    EXPECT_TRUE(car->IsEngineOn());
    world.runFor(2.0f);
    EXPECT_GT(position().z, 3.0f);
    EXPECT_GT(car->speed, 2.0f);
    EXPECT_NEAR(position().x, 0.0f, 0.2f) << "straight ahead";

    // Killing the engine brings it to a stop.
    car->killEngine();
    controls.setStick(Vec2(0.0f));
    world.runFor(3.0f);
    // Sampled after the slowdown: the test asks that the car has stopped, not where.
    const float z = position().z;
    world.runFor(1.0f);
    EXPECT_NEAR(position().z, z, 0.05f);
}

TEST_F(CarTest, steersAndReverses) {
    car->startEngine();
    controls.setStick(Vec2(1, 1));
    world.runFor(2.5f);
    EXPECT_GT(position().x, 1.0f) << "the stick to the right turns right";
    EXPECT_GT(carObject->transform().eulerAngles().y, 10.0f);
    // A left turn would also pass the lower bound if yaw wraps, as -10 then reads 350; this bound
    // rules that out.
    EXPECT_LT(carObject->transform().eulerAngles().y, 180.0f);

    controls.setStick(Vec2(0, 0));
    world.runFor(3.0f);
    const Vec3 stopped = position();
    // After the turn the car no longer faces +z, so backing up is measured along its own heading.
    // With forward (0.6, 0, 0.8) and a move of (-1.2, 0, -1.6) the dot product is -2.
    const Vec3 forward = carObject->transform().forward();
    controls.setStick(Vec2(0, -1));
    world.runFor(3.0f);
    EXPECT_LT(glm::dot(position() - stopped, forward), -1.0f) << "backs up";
    EXPECT_LT(car->speed, 0.0f);
}

TEST_F(CarTest, theOnScreenPedalsDriveIt) {
    car->startEngine();
    controls.press("Accelerate");
    world.runFor(2.0f);
    controls.release("Accelerate");
    EXPECT_GT(position().z, 2.0f);
    const float fast = car->speed;
    controls.press("Brake");
    world.runFor(0.5f);
    // Half a second must take off over 30 percent: from 6 the speed has to fall below 4.2.
    EXPECT_LT(car->speed, fast * 0.7f) << "the brake pedal slows it first";
}

TEST_F(CarTest, aKinematicCarStaysWhereItIsPut) {
    body->isKinematic = true;
    car->startEngine();
    controls.setStick(Vec2(0, 1));
    world.runFor(1.0f);
    const Vec3 parked = position();
    EXPECT_NEAR(parked.z, 0.0f, 1e-3f);
    EXPECT_EQ(car->speed, 0.0f);

    carObject->transform().setPosition(Vec3(10, parked.y, 0)); // the day starts: back at its place
    world.runFor(0.5f);
    EXPECT_NEAR(position().x, 10.0f, 1e-4f);

    // The engine is still running and the stick still forward, so clearing the flag alone sets the
    // car moving.
    body->isKinematic = false; // the player gets in
    world.runFor(2.0f);
    EXPECT_GT(position().z, 2.0f);
}

TEST_F(CarTest, theDrivingCameraFollowsFromBehind) {
    GameObject& eye = world.createObject("DriveCamera");
    auto& follow = eye.addComponent<CarCamera>();
    follow.target = &carObject->transform();
    // Needs the target set first. It puts the camera at its full distance at once, so the next
    // check needs no simulated time.
    follow.snap();
    EXPECT_NEAR(eye.transform().position().z, position().z - follow.distance, 1e-3f);
    car->startEngine();
    controls.setStick(Vec2(0, 1));
    world.runFor(3.0f);
    const Vec3 toCar = position() - eye.transform().position();
    EXPECT_GT(toCar.z, 3.0f) << "behind";
    // Lags by about speed / sharpness.
    EXPECT_LT(toCar.z, follow.distance + car->speed / follow.followSharpness + 1.0f) << "keeps up";
    // 0.95 is the cosine of about 18 degrees, the widest the view may stray from the car.
    EXPECT_GT(glm::dot(glm::normalize(toCar), eye.transform().forward()), 0.95f) << "looks at the car";
}

} // namespace

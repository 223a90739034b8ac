// The garbage truck's tipping body at an unload: up on its hinge, held, down again, with the ram
// joined to the frame and the bed all the way and the bin lift rising and dropping back.
#include "GameTestWorld.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/TruckPrefab.h"
#include "vehicle/TipperBody.h"

#include <gtest/gtest.h>

namespace {

struct Truck : GameTestWorld {
    GameObject& ground = [this]() -> GameObject& {
        GameObject& o = object("Ground", nullptr, {0.0f, -0.5f, 0.0f});
        o.addComponent<BoxCollider>().size = {40.0f, 1.0f, 40.0f};
        return o;
    }();
    TruckParts parts = buildTruck(world, "Truck", {0.0f, 0.0f, 0.0f}, 0.0f);
    TipperBody& tipper = *parts.tipper;
    Transform& front = *parts.truck->transform().find("Tipper/Bed/Front");
    Transform& carriage = *parts.truck->transform().find("BinLift/Carriage");

    Truck() { run(1.0f); } // settles on its wheels

    // The ram's two ends, where its cylinder (two units tall along its Y) reaches.
    std::pair<Vec3, Vec3> ramEnds() const {
        const Transform& ram = *tipper.ram;
        const Vec3 half = ram.localRotation() * Vec3(0.0f, ram.localScale().y, 0.0f);
        return {ram.localPosition() - half, ram.localPosition() + half};
    }
    Vec3 ramTopOnTheBed() const {
        const Transform& hinge = *tipper.body;
        return hinge.localPosition() + hinge.localRotation() * tipper.ramTop;
    }
};

TEST(TipperBody, anUnloadTipsTheBodyUpHoldsItAndLowersItWithTheRamAndTheLiftFollowing) {
    Truck t;
    const float frontAtRest = t.front.position().y;
    const float carriageAtRest = t.carriage.localPosition().y;
    EXPECT_FLOAT_EQ(t.tipper.tipAngle, 0.0f);

    t.tipper.Unload();
    t.run(t.tipper.raiseSeconds + 0.5f * t.tipper.holdSeconds);
    EXPECT_NEAR(t.tipper.tipAngle, t.tipper.tipDegrees, 0.01f);
    EXPECT_GT(t.front.position().y, frontAtRest + 2.0f) << "the bed's front stands high over the frame";
    EXPECT_NEAR(t.carriage.localPosition().y, carriageAtRest + t.tipper.liftMetres, 1e-3f);
    const auto [foot, top] = t.ramEnds();
    EXPECT_NEAR(glm::length(foot - t.tipper.ramBase), 0.0f, 1e-3f) << "the ram stays on the frame";
    EXPECT_NEAR(glm::length(top - t.ramTopOnTheBed()), 0.0f, 1e-3f) << "and under the bed";
    EXPECT_GT(glm::length(top - foot), 2.5f);

    t.tipper.Unload(); // pressed again while it runs: the unload goes on as it was
    t.run(t.tipper.holdSeconds + 0.5f * t.tipper.lowerSeconds);
    EXPECT_GT(t.tipper.tipAngle, 1.0f);
    EXPECT_LT(t.tipper.tipAngle, t.tipper.tipDegrees - 1.0f) << "on its way down";

    t.run(t.tipper.lowerSeconds);
    EXPECT_FALSE(t.tipper.unloading());
    EXPECT_FLOAT_EQ(t.tipper.tipAngle, 0.0f);
    EXPECT_NEAR(t.front.position().y, frontAtRest, 0.02f);
    EXPECT_NEAR(t.carriage.localPosition().y, carriageAtRest, 1e-4f);
}

} // namespace

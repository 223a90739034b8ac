#include "daycycle/DayLight.h"
#include "GameTestWorld.h"
#include "SceneOpening.h"
#include "WorkingStore.h"
#include "core/GlobalFlags.h"
#include "daycycle/TimeManager.h"
#include "platform/World.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sky.h"
#include "scenes/StoreScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

float luminance(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Degrees above the horizon of the light's source, from the way its light travels.
float elevationOf(const Light& sun) {
    return glm::degrees(std::asin(std::clamp(-sun.transform().forward().y, -1.0f, 1.0f)));
}

struct StoreAtHour {
    World world{World::Config{1.0f / 60.0f, 1}};
    TimeManager* clock = nullptr;
    StoreAtHour() {
        EXPECT_TRUE(loadWorkingStore(world));
        world.step();
        clock = world.findFirst<TimeManager>();
    }
    // The clock set to `hour` (the closing hour: the day is over) and a frame run.
    void at(float hour) {
        if (hour >= float(clock->endHour)) {
            clock->currentTime = float(clock->totalInGameMinutes) - 0.001f;
        } else {
            clock->currentTime = (hour - float(clock->startHour)) * 60.0f;
        }
        world.step();
        world.step();
    }
    std::vector<Light*> streetLamps() {
        std::vector<Light*> lamps;
        for (Light* l : world.findAll<Light>(false))
            if (l->type == LightType::Point && !l->transform().isChildOf(world.find("Store")->transform()))
                lamps.push_back(l);
        return lamps;
    }
};

} // namespace

// The clock moves the sun, the sky and the lamps: a high white sun and a blue sky in the morning,
// a low warm sun at eight with the lamps still off, night at ten (the day-end screen) with a dark
// sky and the street lamps on; the store's own lamps stay on throughout.
TEST(DayLight, theSunTheSkyAndTheLampsFollowTheClock) {
    StoreAtHour store;
    ASSERT_NE(store.clock, nullptr);
    DayLight& day = *store.world.findFirst<DayLight>();
    const Light& sun = *day.sun;
    const Sky& sky = *day.sky;
    ASSERT_FALSE(store.streetLamps().empty());
    struct Moment {
        float hour;
        float minElevation, maxElevation;
        bool lampsOn;
    };
    const Moment moments[] = {
        {10.0f, 30.0f, 60.0f, false}, {20.0f, 1.0f, 12.0f, false}, {22.0f, 20.0f, 70.0f, true}};
    float morningSky = 0.0f, morningSun = 0.0f;
    for (const Moment& m : moments) {
        store.at(m.hour);
        SCOPED_TRACE("at " + std::to_string(m.hour));
        EXPECT_GE(elevationOf(sun), m.minElevation);
        EXPECT_LE(elevationOf(sun), m.maxElevation);
        for (Light* lamp : store.streetLamps()) {
            EXPECT_EQ(lamp->intensity > 0.0f, m.lampsOn) << lamp->gameObject().name();
        }
        for (Light* lamp : store.world.findAll<Light>(false)) {
            if (lamp->type == LightType::Point &&
                lamp->transform().isChildOf(store.world.find("Store")->transform())) {
                EXPECT_GT(lamp->intensity, 0.0f);
            }
        }
        const float skyLight = luminance(sky.zenith), sunLight = sun.intensity * luminance(sun.color);
        if (m.hour == 10.0f) {
            morningSky = skyLight;
            morningSun = sunLight;
            EXPECT_GT(sky.zenith.b, sky.zenith.r) << "a blue sky";
        } else if (m.hour == 20.0f) {
            EXPECT_GT(sun.color.r - sun.color.b, 0.2f) << "a warm sun";
            EXPECT_LT(sunLight, morningSun);
        } else {
            EXPECT_TRUE(TimeManagerShared::dayEnd);
            EXPECT_LT(skyLight, morningSky * 0.25f) << "a night sky";
            EXPECT_LT(sunLight, morningSun * 0.25f) << "only the moon";
            EXPECT_LT(luminance(store.world.system<Renderer>().ambientColor), 0.1f);
        }
    }
}

// A level keeps the light it was built with however long it is played.
TEST(DayLight, aLevelKeepsItsFixedTimeOfDay) {
    GameTestWorld t;
    openGameScene(t.world, "GamePlay");
    EXPECT_EQ(t.world.findFirst<DayLight>(), nullptr);
    const Light* sun = nullptr;
    for (const Light* l : t.world.findAll<Light>(false))
        if (l->type == LightType::Directional) sun = l;
    ASSERT_NE(sun, nullptr);
    const Vec3 travel = sun->transform().forward();
    const float intensity = sun->intensity;
    const Color ambient = t.world.system<Renderer>().ambientColor;
    t.world.runFor(120.0f);
    EXPECT_LT(glm::length(sun->transform().forward() - travel), 1e-5f);
    EXPECT_EQ(sun->intensity, intensity);
    EXPECT_EQ(t.world.system<Renderer>().ambientColor.r, ambient.r);
}

// Without a window nothing is drawn, so the store's light is baked only when asked; asked twice,
// it is there already.
TEST(DayLight, aHeadlessStoreBakesItsLightOnlyWhenAsked) {
    StoreAtHour store;
    EXPECT_EQ(store.world.system<Renderer>().groundOcclusion(), nullptr);
    EXPECT_GT(bakeStoreLight(store.world), 0.0);
    ASSERT_NE(store.world.system<Renderer>().groundOcclusion(), nullptr);
    EXPECT_EQ(bakeStoreLight(store.world), 0.0);
}

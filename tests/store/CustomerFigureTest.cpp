// The shoppers' bodies in the store scene itself: a walking figure's planted feet stay where they
// landed, and at the counter the hand with the cash or card reaches out towards the counter.
#include "store/CustomerFigure.h"
#include "daycycle/TimeManager.h"
#include "platform/GameObject.h"
#include "platform/Registered.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/store/StockedStore.h"
#include "store/CheckOutCounter.h"
#include "store/Customer.h"
#include "store/CustomerManger.h"
#include "store/StoreManger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

Vec3 flat(Vec3 v) {
    return {v.x, 0.0f, v.z};
}

// How far a point is from the counter's footprint, over the floor.
float fromCounter(const CheckOutCounter& counter, Vec3 point) {
    const BoxCollider* box = counter.gameObject().getComponent<BoxCollider>();
    const Vec3 half = box ? box->size * 0.5f : Vec3(0.0f);
    const Vec3 local = counter.transform().inverseTransformPoint(point) - (box ? box->center : Vec3(0.0f));
    return glm::length(
        Vec2(std::max(std::abs(local.x) - half.x, 0.0f), std::max(std::abs(local.z) - half.z, 0.0f)));
}

// The spawner's looks, slowest and fastest walker first and last.
std::vector<GameObject*> looksBySpeed(World& world) {
    CustomerManger* spawner = world.findFirst<CustomerManger>(true);
    std::vector<GameObject*> looks;
    if (!spawner) return looks;
    for (const Ref<GameObject>& look : spawner->customerTemplates)
        if (look && look->getComponent<NavMeshAgent>()) looks.push_back(look.get());
    std::sort(looks.begin(), looks.end(), [](GameObject* a, GameObject* b) {
        return a->getComponent<NavMeshAgent>()->speed < b->getComponent<NavMeshAgent>()->speed;
    });
    return looks;
}

TEST(CustomerFigure, thereAreAtLeastTwelveLooksOfDifferentHeightsBuildsAndClothes) {
    World world(World::Config{1.0f / 60.0f, 3});
    loadStore(world);
    const std::vector<GameObject*> looks = looksBySpeed(world);
    ASSERT_GE(looks.size(), 12u);
    std::set<std::string> names;
    std::set<float> heights;
    for (GameObject* look : looks) {
        names.insert(look->name());
        heights.insert(look->transform().find("Body")->localScale().y);
        for (const char* part : {"Body/Hips/Spine/Neck/Head/Face", "Body/Hips/Spine/Neck/Head/LeftEye",
                                 "Body/Hips/Spine/Neck/Head/Mouth", "Body/Hips/Spine/LeftArm/Elbow/Hand/Palm",
                                 "Body/Hips/LeftLeg/Knee/Foot/Sole"})
            EXPECT_NE(look->transform().find(part), nullptr) << look->name() << " lacks " << part;
    }
    EXPECT_EQ(names.size(), looks.size());
    EXPECT_GE(heights.size(), 8u);
}

TEST(CustomerFigure, aPlantedFootStaysWhereItLandedAtTheSlowestAndFastestWalk) {
    World world(World::Config{1.0f / 60.0f, 3});
    loadStore(world);
    const std::vector<GameObject*> looks = looksBySpeed(world);
    ASSERT_GE(looks.size(), 2u);
    for (GameObject* look : {looks.front(), looks.back()}) {
        SCOPED_TRACE(look->name());
        const float speed = look->getComponent<NavMeshAgent>()->speed;
        // The figure alone, walked in a straight line along the pavement at the look's speed.
        GameObject& walker = world.instantiate(*look);
        world.destroy(*walker.getComponent<Customer>());
        world.destroy(*walker.getComponent<NavMeshAgent>());
        walker.transform().setPosition({-10.0f, 0.0f, -3.0f});
        walker.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
        walker.setActive(true);
        CustomerFigure& figure = *walker.getComponent<CustomerFigure>();
        figure.poseWithoutGraphics = true;
        Transform* feet[] = {figure.leftFoot.get(), figure.rightFoot.get()};
        const float scale = walker.transform().find("Body")->localScale().y;
        world.step();

        const float dt = 1.0f / 60.0f;
        float fastestPlanted = 0.0f, worstHeight = 0.0f;
        int planted[2] = {}, swinging[2] = {};
        Vec3 last[2] = {feet[0]->position(), feet[1]->position()};
        bool wasPlanted[2] = {};
        for (int frame = 0; frame < 6 * 60; ++frame) {
            walker.transform().setPosition(walker.transform().position() + Vec3(speed * dt, 0.0f, 0.0f));
            world.step();
            if (frame < 90) { // the first second and a half: setting off
                for (int side = 0; side < 2; ++side) {
                    last[side] = feet[side]->position();
                    wasPlanted[side] = figure.footPlanted(side);
                }
                continue;
            }
            for (int side = 0; side < 2; ++side) {
                const Vec3 at = feet[side]->position();
                const bool down = figure.footPlanted(side);
                if (down && wasPlanted[side]) {
                    fastestPlanted = std::max(fastestPlanted, glm::length(flat(at - last[side])) / dt);
                    worstHeight = std::max(worstHeight, std::abs(at.y - figure.ankleHeight * scale));
                }
                (down ? planted : swinging)[side] += 1;
                last[side] = at;
                wasPlanted[side] = down;
            }
        }
        EXPECT_LT(fastestPlanted, 0.1f * speed) << "a planted foot slides";
        EXPECT_LT(worstHeight, 0.01f) << "a planted sole leaves the ground";
        for (int side = 0; side < 2; ++side) {
            EXPECT_GT(planted[side], 60) << "foot " << side;
            EXPECT_GT(swinging[side], 45) << "foot " << side;
        }
        world.destroy(walker);
        world.step();
    }
}

TEST(CustomerFigure, atTheCounterTheCashOrCardIsHeldOutInFrontTowardsTheCounter) {
    World world(World::Config{1.0f / 30.0f, 5});
    loadStore(world);
    world.step(2);
    for (TimeManager* clock : world.findAll<TimeManager>())
        clock->realSecondsPerInGameMinute = 1e6f; // the day does not end during the test
    stockEveryShelf(world);
    CheckOutCounter* counter = world.findFirst<CheckOutCounter>(true);
    ASSERT_NE(counter, nullptr);
    dynamic_cast<StoreManger&>(*Registered<StoreRegistry>::current()).OpenStore(true);

    Customer* front = nullptr;
    for (int frame = 0; frame < 30 * 150 && !front; ++frame) {
        world.step();
        for (Customer* c : world.findAll<Customer>())
            if (c->reachedCounter && c->itemsPlaced) front = c;
    }
    ASSERT_NE(front, nullptr) << "no customer laid its goods on the counter";
    front->gameObject().getComponent<CustomerFigure>()->poseWithoutGraphics = true;
    // Both payments in turn, as the counter asks for them once everything is billed.
    for (int turn = 0; turn < 2; ++turn) {
        const bool cash = front->PayCash();
        world.step(30);
        const GameObject* shown = (cash ? front->cashPayment : front->cardPayment).get();
        ASSERT_TRUE(shown && shown->activeInHierarchy());
        const Vec3 body = front->transform().position();
        const Vec3 held = shown->transform().position();
        EXPECT_GT(glm::dot(flat(held - body), flat(front->transform().forward())), 0.3f)
            << "in front of the body";
        EXPECT_LT(fromCounter(*counter, held), fromCounter(*counter, body) - 0.25f) << "towards the counter";
        EXPECT_GT(held.y, 0.9f);
        EXPECT_LT(held.y, 1.5f);
        if (GameObject* other = (cash ? front->cashPayment : front->cardPayment).get())
            other->setActive(false);
    }
}

} // namespace

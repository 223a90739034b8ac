// Customers in the store scene itself: the stocked, open store lets them in one by one, and they
// shop and queue without walking through each other, the walls or the furniture.
#include "daycycle/TimeManager.h"
#include "platform/Log.h"
#include "platform/Registered.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/player/FirstPersonController.h"
#include "scenes/store/StockedStore.h"
#include "stock/Shelf.h"
#include "store/CheckOutCounter.h"
#include "store/Customer.h"
#include "store/CustomerManger.h"
#include "store/StoreManger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The floor plan of one obstacle: its box collider's footprint.
struct Footprint {
    const GameObject* object;
    // Both vectors carry direction and half size at once, so a turned obstacle needs no separate
    // angle.
    Vec3 center, right, forward; // world; right and forward are half-extent vectors
    // Tests the point against the box's own two axes, ignoring height. The margin shrinks the box:
    // with a half width of 0.5 and a margin of 0.05, points less than 0.45 from the centre line
    // count as inside.
    bool contains(Vec3 p, float margin) const {
        Vec3 d = p - center;
        d.y = 0.0f;
        const auto inside = [&](Vec3 axis) {
            const float half = glm::length(axis);
            // The first test also guards the division: with a margin of zero or more, an axis
            // without length is rejected before `axis / half` is worked out.
            return half > margin && std::abs(glm::dot(d, axis / half)) < half - margin;
        };
        return inside(right) && inside(forward);
    }
};

std::vector<Footprint> obstacles(World& world) {
    std::vector<Footprint> out;
    for (NavMeshSource* source : world.findAll<NavMeshSource>(false)) {
        if (source->kind != NavMeshSourceKind::Obstacle) continue;
        const Transform& t = source->transform();
        const Vec3 scale = t.lossyScale();
        // The lowest face is found in local space and then transformed, so scale and position are
        // taken in.
        const Vec3 bottom = t.transformPoint(source->center - Vec3(0, source->size.y * 0.5f, 0));
        if (bottom.y > 1.7f) continue; // above heads: door header, fascia
        Vec3 c = t.transformPoint(source->center);
        // Size is local and is scaled to world units, then halved: a box 2 wide under a scale of
        // 1.5 gives a half extent of 1.5.
        out.push_back({&source->gameObject(), c, t.right() * (source->size.x * scale.x * 0.5f),
                       t.forward() * (source->size.z * scale.z * 0.5f)});
    }
    return out;
}

TEST(StoreCustomers, theOpenStockedStoreLetsThemInOneByOneAndTheyQueueWithoutWalkingThroughAnything) {
    World world(World::Config{1.0f / 30.0f, 6});
    Log::clear();
    loadStore(world);
    world.step(2);
    for (TimeManager* clock : world.findAll<TimeManager>())
        clock->realSecondsPerInGameMinute = 1e6f; // the day does not end during the test
    stockEveryShelf(world);
    CustomerManger* spawner = world.findFirst<CustomerManger>(true);
    CheckOutCounter* counter = world.findFirst<CheckOutCounter>(true);
    ASSERT_TRUE(spawner && counter);
    ASSERT_TRUE(world.system<Navigation>().isBaked());
    const std::vector<Footprint> solid = obstacles(world);
    ASSERT_GT(solid.size(), 10u);

    dynamic_cast<StoreManger&>(*Registered<StoreRegistry>::current()).OpenStore(true);
    std::vector<double> letIn;
    std::vector<bool> wasIn(spawner->customers.size(), false);
    float closest = 1e9f;
    std::string closestPair;
    int queuedMost = 0, placed = 0;
    for (int frame = 0; frame < 30 * 100; ++frame) {
        world.step();
        std::vector<const Customer*> inside;
        for (size_t i = 0; i < spawner->customers.size(); ++i) {
            const Customer* c = spawner->customers[i].get();
            const bool in = c && c->gameObject().activeSelf();
            if (in && !wasIn[i]) letIn.push_back(world.time().time);
            wasIn[i] = in;
            if (!in) continue;
            inside.push_back(c);
            const Vec3 p = c->transform().position();
            for (const Footprint& f : solid)
                ASSERT_FALSE(f.contains(p, 0.05f)) << c->gameObject().name() << " inside " << f.object->path()
                                                   << " at t=" << world.time().time;
        }
        for (size_t a = 0; a < inside.size(); ++a)
            for (size_t b = a + 1; b < inside.size(); ++b) {
                Vec3 d = inside[a]->transform().position() - inside[b]->transform().position();
                d.y = 0.0f;
                if (glm::length(d) < closest)
                    closestPair = inside[a]->gameObject().name() + " and " + inside[b]->gameObject().name();
                closest = std::min(closest, glm::length(d));
            }
        queuedMost = std::max(queuedMost, counter->customersInQueue);
        if (const Customer* front = counter->frontCustomer(); front && front->itemsPlaced) placed = 1;
    }
    ASSERT_GE(letIn.size(), 8u);
    for (size_t i = 1; i < letIn.size() && i < 8; ++i)
        EXPECT_GE(letIn[i] - letIn[i - 1], spawner->delayBetweenCustomers - 0.05) << "one at a time";
    EXPECT_GT(closest, 0.4f) << closestPair << " walked through each other";
    EXPECT_GE(queuedMost, 3);
    EXPECT_EQ(placed, 1) << "the front customer laid its goods on the counter";
    for (const LogLine& line : Log::lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST(StoreCustomers, thePlayerWalkingIntoACustomerStopsAtHisBodyAndBoxesStillPassThrough) {
    World world(World::Config{1.0f / 60.0f, 6});
    loadStore(world);
    world.step(2);
    CustomerManger* spawner = world.findFirst<CustomerManger>(true);
    ASSERT_TRUE(spawner && !spawner->customers.empty());
    // A shopper standing still on the pavement, two metres in front of the player.
    Customer& shopper = *spawner->customers[0];
    shopper.gameObject().setActive(true);
    shopper.setEnabled(false);
    if (NavMeshAgent* agent = shopper.gameObject().getComponent<NavMeshAgent>()) agent->setEnabled(false);
    FirstPersonController& walker = *world.findFirst<FirstPersonController>();
    const Vec3 start(0.0f, 0.0f, -7.0f), ahead(0.0f, 0.0f, -5.0f);
    walker.teleport(start, math::identity());
    shopper.transform().setPosition(ahead);
    world.step();
    Input& input = world.system<Input>();
    input.injectKey(Key::W, true);
    world.runFor(1.5f); // 4.5 m at walking speed, were nothing in the way
    input.injectKey(Key::W, false);
    world.step();
    const float reached = walker.transform().position().z;
    EXPECT_LT(reached, ahead.z - 0.5f) << "walked into or through the customer";
    EXPECT_GT(reached, start.z + 1.0f) << "walked up to the customer";
    EXPECT_NEAR(walker.transform().position().y, 0.0f, 0.1f) << "not lifted onto the customer";

    // A box thrown across the customer is not stopped by his body.
    walker.teleport(start, math::identity());
    GameObject& box = world.createObject("ThrownBox");
    box.transform().setPosition(ahead + Vec3(-1.5f, 1.0f, 0.0f));
    box.addComponent<BoxCollider>().size = Vec3(0.4f);
    box.addComponent<Rigidbody>().velocity = Vec3(5.0f, 0.0f, 0.0f);
    world.runFor(0.6f);
    EXPECT_GT(box.transform().position().x, ahead.x + 0.5f) << "the box bounced off the customer";
}

// Every shelf is reached from every spawn point on foot, in by the entrance: the walk ends on the
// shelf's spot (not at the nearest point outside a wall) and crosses the front within the doorway.
TEST(StoreCustomers, fromEverySpawnPointTheWalkToEveryShelfGoesInByTheEntrance) {
    World world(World::Config{1.0f / 30.0f, 6});
    loadStore(world);
    world.step(2);
    CustomerManger* spawner = world.findFirst<CustomerManger>(true);
    ASSERT_TRUE(spawner && !spawner->customerSpawnPoints.empty());
    Navigation& navigation = world.system<Navigation>();
    const std::vector<Shelf*> shelves = world.findAll<Shelf>();
    ASSERT_FALSE(shelves.empty());
    std::vector<Vec3> corners;
    for (const Ref<Transform>& spawn : spawner->customerSpawnPoints)
        for (const Shelf* shelf : shelves) {
            const Vec3 from = spawn->position(), to = shelf->customerPosition->position();
            ASSERT_TRUE(navigation.calculatePath(from, to, corners));
            Vec3 end = corners.back() - to;
            end.y = 0.0f;
            EXPECT_LT(glm::length(end), 0.1f)
                << shelf->gameObject().name() << " from " << from.x << ", " << from.z;
            for (size_t i = 1; i < corners.size(); ++i) {
                const Vec3 a = corners[i - 1], b = corners[i];
                if ((a.z < 0.0f) == (b.z < 0.0f)) continue;
                const float x = a.x + (b.x - a.x) * (0.0f - a.z) / (b.z - a.z);
                EXPECT_LT(std::abs(x), 1.3f)
                    << shelf->gameObject().name() << ": crosses the front at x " << x;
            }
        }
}

} // namespace

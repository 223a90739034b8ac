#include "CustomerFixtures.h"

#include "core/GlobalFlags.h"
#include "store/CustomerReset.h"

#include <gtest/gtest.h>

namespace {

struct Spawner : Shop {
    CustomerManger* manager = nullptr;

    explicit Spawner(int maxCustomers = 3, int shelfCount = 2) : Shop(shelfCount) {
        GameObject& o = object("Customers");
        manager = &o.addComponent<CustomerManger>();
        manager->maxCustomers = maxCustomers;
        manager->customerTemplates.emplace_back(*customerTemplate);
        for (int i = 0; i < 2; ++i) {
            GameObject& p = object("Spawn" + std::to_string(i), nullptr, {-3.0f + 6.0f * float(i), 0, -5});
            manager->customerSpawnPoints.emplace_back(p.transform());
        }
        // The manager is set up completely before this step, during which it builds its pool from
        // maxCustomers and the templates; values changed later would miss that pool.
        step();
    }
    void open() { registry->OpenStore(true); }
    // Counts from the objects themselves, not from activeCustomers, so that the two can be checked
    // against each other. Empty references are passed over.
    int active() const {
        int n = 0;
        for (const Ref<Customer>& c : manager->customers)
            n += c && c->gameObject().activeSelf();
        return n;
    }
    // Seconds from now until `count` customers are active, or -1.
    double secondsUntilActive(int count, float limit) {
        // Gives 0 if enough are active already. The -1 on a timeout fails the callers' checks for
        // a time of at least zero.
        const double from = world.time().time;
        return runUntil([&] { return active() >= count; }, limit) ? world.time().time - from : -1.0;
    }
};

TEST(CustomerManger, buildsItsPoolOnceOfInactiveClonesAndRegistersForTheDayReset) {
    Spawner s(4);
    ASSERT_EQ(s.manager->customers.size(), 4u);
    for (const Ref<Customer>& c : s.manager->customers) {
        ASSERT_TRUE(c);
        EXPECT_FALSE(c->gameObject().activeSelf());
        EXPECT_EQ(c->transform().parent(), &s.manager->transform());
        // The clone's references point into its own tree, not the template's.
        EXPECT_EQ(c->navAgent.get(), c->gameObject().getComponent<NavMeshAgent>());
        EXPECT_TRUE(c->itemsPosition->isChildOf(c->transform()));
    }
    // The day reset reaches the manager through this static reference.
    EXPECT_EQ(CustomerReset::customerManger.get(), s.manager);
    EXPECT_TRUE(s.manager->spawning());
}

TEST(CustomerManger, nobodyComesWhileTheStoreIsClosedOrEmptyAndItLooksAgainEveryRefresh) {
    Spawner s;
    s.stock(*s.shelves[0], 8);
    // 12 s spans at least two of the 5 s tests, so this is a refusal and not just a wait.
    s.run(12.0f); // stocked but closed
    EXPECT_EQ(s.active(), 0);

    s.shelves[0]->placedItems.clear();
    s.open();
    s.run(12.0f); // open but empty
    EXPECT_EQ(s.active(), 0);
    EXPECT_EQ(s.manager->activeCustomers, 0);

    // The routine re-tests on its 5 s beat: stock arriving between two tests waits for the next.
    const double sinceStart = s.world.time().time;
    // At 24.05 s, for example, fmod gives 4.05, so the next test is 0.95 s away, and 0.45 s remain
    // after the short run below. The two 12 s runs above set this up: with other lengths the next
    // test could fall inside the 0.5 s, before the goods arrive.
    const double toNextTest = 5.0 - std::fmod(sinceStart, 5.0);
    s.run(0.5f);
    s.stock(*s.shelves[0], 8);
    const double waited = s.secondsUntilActive(1, 6.0f);
    EXPECT_NEAR(waited, toNextTest - 0.5, 0.1);
}

TEST(CustomerManger, letsCustomersInDelayBetweenCustomersApartUpToMaxCustomers) {
    Spawner s(3);
    for (Shelf* shelf : s.shelves)
        s.stock(*shelf, 8);
    s.open();
    // The store may open anywhere between two tests, so the first customer comes after one refresh
    // time at the latest.
    const double first = s.secondsUntilActive(1, s.manager->refreshTime + 0.1f);
    ASSERT_GE(first, 0.0);
    EXPECT_LE(first, s.manager->refreshTime + 0.05);
    EXPECT_NEAR(s.secondsUntilActive(2, 3.0f), 2.0, 0.05);
    EXPECT_NEAR(s.secondsUntilActive(3, 3.0f), 2.0, 0.05);
    EXPECT_EQ(s.manager->activeCustomers, 3);
    s.step(); // the last one's first frame: it records its start point
    for (const Ref<Customer>& c : s.manager->customers) {
        const Vec3 p = c->startPos->position();
        // Both spawn points lie at z = -5, so the check holds whichever one was used.
        EXPECT_NEAR(p.z, -5.0f, 1e-3f) << "placed at a spawn point";
    }
}

TEST(CustomerManger, withEveryCustomerInsideAttemptsAreSkippedAndALeavingOneFreesASlot) {
    Spawner s(2);
    for (Shelf* shelf : s.shelves)
        s.stock(*shelf, 8);
    s.open();
    // 10 s is ample: up to 5 s until the next test and 2 s between the two customers.
    ASSERT_GE(s.secondsUntilActive(2, 10.0f), 0.0);
    // Long enough for further attempts to fall due while the whole pool is inside; none may raise
    // the count.
    s.run(3.0f);
    EXPECT_EQ(s.manager->activeCustomers, 2);
    Customer& gone = *s.manager->customers[0];
    // Ends the visit on the spot; the count has to drop within this call, with no frame in
    // between.
    gone.ResetCustomer();
    EXPECT_EQ(s.manager->activeCustomers, 1);
    EXPECT_GE(s.secondsUntilActive(2, 12.0f), 0.0);
    EXPECT_EQ(s.manager->activeCustomers, 2);
}

TEST(CustomerManger, aCustomerThatFindsNoShelfStaysInThePoolUncountedAndComesLater) {
    Spawner s(1, 1);
    s.stock(*s.shelves[0], 8);
    Customer& only = *s.manager->customers[0];
    only.targetShelf = s.shelves[0]; // its last visit shopped at the only stocked shelf
    s.open();
    // The first attempt is refused and forgets that shelf; the customer is not counted...
    ASSERT_TRUE(s.runUntil([&] { return !only.targetShelf; }, s.manager->refreshTime + 0.5f));
    EXPECT_FALSE(only.gameObject().activeSelf());
    EXPECT_EQ(s.manager->activeCustomers, 0);
    // ...and the next pass, after the pause between attempts and the refresh, lets it in.
    const double waited =
        s.secondsUntilActive(1, s.manager->refreshTime + s.manager->delayBetweenCustomers + 0.5f);
    // With a pool of one the refused attempt is the whole pass: its 2 s pause and the 5 s refresh
    // make 7 s.
    EXPECT_NEAR(waited, s.manager->refreshTime + s.manager->delayBetweenCustomers, 0.05);
    EXPECT_EQ(s.manager->activeCustomers, 1);
}

TEST(CustomerManger, theEndOfTheDayStopsAPassAtItsNextAttempt) {
    Spawner s(4);
    for (Shelf* shelf : s.shelves)
        s.stock(*shelf, 8);
    s.open();
    ASSERT_GE(s.secondsUntilActive(1, 6.0f), 0.0);
    // The store stays open and stocked, so this flag alone has to stop the pass. Attempts are 2 s
    // apart, so the 2.5 s below include the next one.
    TimeManagerShared::dayEnd = true;
    s.run(2.5f);
    EXPECT_EQ(s.active(), 1);
    // Covers several refreshes. Nobody is billed, so the customer already inside is still there to
    // be counted.
    s.run(20.0f);
    EXPECT_EQ(s.active(), 1) << "no pass lets anyone in after the day ended";
}

TEST(CustomerManger, afterAnyNumberOfDayResetsOneRoutineAFullInactivePoolAndNobodyCounted) {
    Spawner s(3);
    s.player(); // an instruction line for the queue's texts
    const size_t routinesBefore = s.world.routines().runningCount();
    for (int day = 0; day < 4; ++day) {
        TimeManagerShared::dayEnd = false;
        // Shelves filled again each morning: a day without goods lets nobody in.
        for (Shelf* shelf : s.shelves)
            s.stock(*shelf, 8 - shelf->ItemCount());
        s.open();
        // Let the day run long enough for customers to be inside, shopping and queueing.
        s.run(14.0f + 3.0f * float(day));
        ASSERT_GT(s.active(), 0) << "day " << day;
        s.counter->payingCash = true;
        // The closing hour, then the next day's reset, as the clock does them.
        TimeManagerShared::dayEnd = true;
        s.registry->OpenStore(false);
        CustomerReset::ResetCustomers();
        s.step();
        EXPECT_EQ(s.manager->customers.size(), 3u);
        EXPECT_EQ(s.active(), 0) << "day " << day;
        EXPECT_EQ(s.manager->activeCustomers, 0) << "destroyed customers do not count down";
        EXPECT_TRUE(s.counter->customers.empty());
        EXPECT_EQ(s.counter->customersInQueue, 0);
        EXPECT_FALSE(s.counter->payingCash) << "the counter can bill again the next day";
        EXPECT_TRUE(s.manager->spawning());
        EXPECT_EQ(s.world.findAll<CustomerManger>().size(), 1u);
        EXPECT_EQ(s.world.findAll<Customer>().size(), 3u) << "the old pool is gone, goods and all";
    }
    s.run(3.0f);
    // Only the spawner's routine is left of all the days (the customers are inactive).
    EXPECT_EQ(s.world.routines().runningCount(), routinesBefore);
    TimeManagerShared::dayEnd = false;
    for (Shelf* shelf : s.shelves)
        s.stock(*shelf, 8 - shelf->ItemCount());
    s.open();
    EXPECT_GE(s.secondsUntilActive(1, 6.0f), 0.0) << "the new pool is let in as before";
}

TEST(CustomerManger, aWholeDayOfVisitsEachEndsWithinTheBoundWhenThePlayerBillsAtOnce) {
    Spawner s(8, 3);
    for (Shelf* shelf : s.shelves)
        s.stock(*shelf, 8);
    s.open();
    // The time each customer came in, or -1 while it is in the pool.
    std::vector<double> since(8, -1.0);
    double longest = 0.0;
    int visits = 0;
    const double bound = s.manager->customers[0]->shoppingBoundSeconds();
    // 60 * 240 = 14400 frames, with billing and restocking done after each one so that no customer
    // waits for the player or for goods.
    for (int frame = 0; frame < 60 * 240; ++frame) {
        s.step();
        s.billFront();
        // A shelf is refilled at 3 goods or fewer, so it reaches at most 3 + 4 = 7 of its 8
        // points.
        for (Shelf* shelf : s.shelves)
            if (shelf->ItemCount() < 4) s.stock(*shelf, 4);
        for (size_t i = 0; i < 8; ++i) {
            const bool in = s.manager->customers[i]->gameObject().activeSelf();
            // A visit starts on the first frame seen active and ends on the first seen inactive.
            // Visits still open when the loop ends are not measured.
            if (in && since[i] < 0) since[i] = s.world.time().time;
            if (!in && since[i] >= 0) {
                longest = std::max(longest, s.world.time().time - since[i]);
                since[i] = -1.0;
                ++visits;
            }
        }
    }
    // More visits than the eight customers means at least one of them came back from the pool.
    EXPECT_GT(visits, 8);
    EXPECT_LT(longest, bound);
    EXPECT_EQ(s.manager->activeCustomers, s.active());
}

} // namespace

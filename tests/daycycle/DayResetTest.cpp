/*
 * Plays a small shop up to the end of the day with an unbilled customer at the counter, then
 * presses the day-end button and checks what is left. ShopDay adds the customer spawner, the coins
 * and a fast TimeManager to the shared Shop fixture. The reset must empty the queue and destroy
 * the goods without changing the balance or the count of customers served.
 */
#include "store/CustomerFixtures.h"

#include "commerce/ManageCoins.h"
#include "core/DayLedger.h"
#include "core/GamePrefs.h"
#include "daycycle/TimeManager.h"

#include <gtest/gtest.h>

namespace {

// The little shop of the customer tests with its spawner and a fast clock.
struct ShopDay : Shop {
    CustomerManger* manager = nullptr;
    TimeManager* clock = nullptr;

    ShopDay() : Shop(2) {
        object("Money").addComponent<ManageCoins>();
        GameObject& o = object("Customers");
        manager = &o.addComponent<CustomerManger>();
        manager->maxCustomers = 3;
        manager->customerTemplates.emplace_back(*customerTemplate);
        manager->customerSpawnPoints.emplace_back(object("Spawn", nullptr, {-3, 0, -5}).transform());
        player();
        for (Shelf* shelf : shelves)
            stock(*shelf, 8);
        clock = &object("TimeManager").addComponent<TimeManager>();
        clock->realSecondsPerInGameMinute = 0.1f; // a 72-second day
        step();
    }
    int inside() const {
        int n = 0;
        // A reference whose customer was destroyed tests false, so the check comes before
        // gameObject() is used.
        for (const Ref<Customer>& c : manager->customers)
            n += c && c->gameObject().activeSelf();
        return n;
    }
};

TEST(DayReset, customersStillInsideAtThePressLeaveWithTheGoodsOnTheCounterUnpaid) {
    ShopDay s;
    s.registry->OpenStore(true);
    // Nobody is billed: the day ends with a customer's goods lying on the counter.
    ASSERT_TRUE(s.runUntil([&] { return TimeManager::dayEnd; }, 80.0f));
    // The day is already over here, yet customers keep walking and laying down goods; the wait
    // ends once the front one has placed its items.
    ASSERT_TRUE(s.runUntil(
        [&] {
            const Customer* front = s.counter->frontCustomer();
            return front && front->itemsPlaced;
        },
        60.0f));
    // Copies of the references outlive the customer's own list, so they can show afterwards that
    // the goods were destroyed.
    std::vector<Ref<GameObject>> onCounter;
    for (const PickedItem& picked : s.counter->frontCustomer()->pickedItems)
        onCounter.push_back(picked.item);
    ASSERT_FALSE(onCounter.empty());
    const float balance = _GamePrefs::GetCoins();

    s.clock->EndDay();
    // The transition takes two steps; the extra tenth of a second carries the run past the second
    // one.
    s.run(2.0f * TimeManager::kTransitionStepSeconds + 0.1f);
    EXPECT_FALSE(TimeManager::dayEnd);
    EXPECT_EQ(s.inside(), 0);
    EXPECT_TRUE(s.counter->customers.empty());
    EXPECT_EQ(s.counter->customersInQueue, 0);
    for (const Ref<GameObject>& item : onCounter)
        EXPECT_FALSE(item) << "the goods on the counter went with their customer";
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), balance);
    EXPECT_EQ(DayLedger::today().customersServed, 0);
    EXPECT_EQ(s.manager->customers.size(), 3u); // a fresh pool waits for the store to open
}

} // namespace

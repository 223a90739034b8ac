#include "CustomerFixtures.h"

#include "store/CustomerReset.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Shortcuts for what a visit looks like from outside.
bool queued(Shop& s, Customer& c) {
    // Searches the list itself, as customersInQueue leaves out customers that have joined but hold
    // no position yet.
    const auto& q = s.counter->customers;
    return std::find(q.begin(), q.end(), &c) != q.end();
}

TEST(Customer, walksToAStockedShelfTakesGoodsAndQueuesAtTheCounter) {
    Shop s;
    s.stock(*s.shelves[0], 8);
    s.stock(*s.shelves[1], 8);
    Customer& c = s.customer();
    c.ActivateCustomer(*s.registry);
    ASSERT_TRUE(c.gameObject().activeSelf());
    // Remembered now, because the customer may switch to the other shelf later in the visit.
    Shelf* first = c.targetShelf.get();
    ASSERT_NE(first, nullptr);
    s.step();
    EXPECT_TRUE(c.animator->getBool("isWalking"));
    EXPECT_FALSE(c.animator->getBool("isIdle"));

    ASSERT_TRUE(s.runUntil([&] { return c.isItemPicked; }, 10.0f));
    // Snapped onto the stand, facing the way it faces, and looking at the shelf.
    EXPECT_LT(glm::distance(c.transform().position(), first->customerPosition->position()), 1e-3f);
    EXPECT_TRUE(c.animator->getBool("isIdle"));
    EXPECT_NE(c.ikController->lookObj.get(), nullptr);

    ASSERT_TRUE(s.runUntil([&] { return c.waitingInCheckOutQueue; }, 30.0f));
    EXPECT_TRUE(queued(s, c));
    EXPECT_EQ(c.checkOutCounter.get(), s.counter);
    // With two stocked shelves a switch always finds the other one: the plan is carried out.
    EXPECT_EQ(int(c.pickedItems.size()), c.itemsToPick + 1);
    // Each good is either on a shelf or with the customer: of the 16 stocked, none may vanish or
    // be counted twice.
    EXPECT_EQ(s.shelves[0]->ItemCount() + s.shelves[1]->ItemCount(), 16 - int(c.pickedItems.size()));
    for (const PickedItem& p : c.pickedItems) {
        EXPECT_FALSE(p.item->activeSelf()) << "carried goods are hidden";
        EXPECT_TRUE(p.item->transform().isChildOf(c.transform()));
    }
    ASSERT_TRUE(s.runUntil([&] { return c.reachedCounter && c.itemsPlaced; }, 20.0f));
    EXPECT_EQ(s.counter->customersInQueue, 1);
}

TEST(Customer, thePriceChargedIsTheShelfPriceAtTheMomentOfTaking) {
    Shop s;
    s.stock(*s.shelves[0], 8);
    s.stock(*s.shelves[1], 8);
    Customer& c = s.customer();
    c.maxItems = 2;
    c.ActivateCustomer(*s.registry);
    ASSERT_TRUE(s.runUntil([&] { return !c.pickedItems.empty(); }, 15.0f));
    for (Shelf* shelf : s.shelves)
        shelf->itemInfo.price = 25.0f; // the player re-prices after the first pick
    ASSERT_TRUE(s.runUntil([&] { return c.waitingInCheckOutQueue; }, 30.0f));
    ASSERT_EQ(c.pickedItems.size(), 2u);
    EXPECT_FLOAT_EQ(c.pickedItems[0].price, 10.0f);
    EXPECT_FLOAT_EQ(c.pickedItems[1].price, 25.0f);
    Money price;
    EXPECT_TRUE(c.priceOf(*c.pickedItems[0].item, price));
    EXPECT_EQ(price, Money::fromWholeDollars(10));
}

TEST(Customer, plansTwoToMaxItemsGoodsOverManySeeds) {
    struct Case {
        int maxItems;
        std::set<int> plans;
    };
    for (const Case& k : {Case{5, {2, 3, 4, 5}}, Case{2, {2}}}) {
        Shop s(1);
        // Starting on the stand saves the walk, which matters over 60 visits.
        Customer& c = s.customer(s.shelves[0]->customerPosition->position());
        c.maxItems = k.maxItems;
        std::set<int> seen;
        for (int visit = 0; visit < 60; ++visit) {
            // A seed of its own for each visit makes the plans the same on every run, while 60
            // different seeds give each possible plan a chance to turn up.
            s.world.random().seed(uint64_t(visit) + 1);
            // Earlier visits took goods, so the shelf is filled again one by one up to its 8
            // points.
            while (s.shelves[0]->ItemCount() < 8)
                s.stock(*s.shelves[0], 1);
            c.targetShelf = nullptr; // the only shelf: let the visit choose it again
            c.ActivateCustomer(*s.registry);
            ASSERT_TRUE(s.runUntil([&] { return c.isItemPicked; }, 5.0f));
            // itemsToPick is one less than the plan once the first good is taken: a plan of 5
            // reads as 4.
            seen.insert(c.itemsToPick + 1);
            EXPECT_GE(c.itemsToPick + 1, 2);
            EXPECT_LE(c.itemsToPick + 1, k.maxItems);
            // The plan is known after the first good, so the visit is cut short here instead of
            // going through the checkout.
            c.ResetCustomer();
            s.step();
        }
        // Comparing whole sets also fails if a permitted number never comes up, which the range
        // checks above would let pass.
        EXPECT_EQ(seen, k.plans) << "maxItems " << k.maxItems;
    }
}

TEST(Customer, aBigItemFirstGoesStraightToTheQueueAlone) {
    Shop s(1);
    std::vector<GameObject*> tvs = s.stock(*s.shelves[0], 3, true);
    Customer& c = s.customer();
    c.ActivateCustomer(*s.registry);
    ASSERT_TRUE(s.runUntil([&] { return c.waitingInCheckOutQueue; }, 15.0f));
    ASSERT_EQ(c.pickedItems.size(), 1u);
    // Goods are taken from the end of the shelf, so the last of the three placed goes first.
    EXPECT_EQ(c.pickedItems[0].item.get(), tvs[2]);
    EXPECT_EQ(s.shelves[0]->ItemCount(), 2);
}

TEST(Customer, aBigItemAfterOtherGoodsGoesBackOntoItsShelfPoint) {
    Shop s(1);
    Shelf& shelf = *s.shelves[0];
    std::vector<GameObject*> tv = s.stock(shelf, 1, true);
    s.stock(shelf, 1); // taken first: it was placed last
    Customer& c = s.customer(shelf.customerPosition->position());
    c.maxItems = 2; // plans exactly two, so the second step meets the appliance
    c.ActivateCustomer(*s.registry);
    // Also stops if the customer goes home, so that a wrong ending fails at the checks below and
    // not by running out of time.
    ASSERT_TRUE(s.runUntil([&] { return c.waitingInCheckOutQueue || !c.gameObject().activeSelf(); }, 15.0f));
    ASSERT_EQ(c.pickedItems.size(), 1u);
    EXPECT_NE(c.pickedItems[0].item.get(), tv[0]);
    ASSERT_EQ(shelf.ItemCount(), 1);
    EXPECT_EQ(&shelf.placedItems[0]->gameObject(), tv[0]);
    EXPECT_TRUE(tv[0]->activeSelf());
    EXPECT_EQ(tv[0]->transform().parent(), shelf.positionsToPlace[0].get());
    // The right parent alone would not show it: the appliance must also lie exactly on the point,
    // with no offset left from being carried.
    EXPECT_LT(glm::distance(tv[0]->transform().position(), shelf.positionsToPlace[0]->position()), 1e-4f);
}

TEST(Customer, findingEveryShelfEmptyItLeavesWithoutQueueingAndReturnsToThePool) {
    Shop s;
    // Only one shelf has goods, so it is certain where the customer heads before that shelf is
    // emptied.
    s.stock(*s.shelves[0], 2);
    Customer& c = s.customer({0, 0, -4});
    int returns = 0;
    EventToken token = Customer::customerDeActivated.subscribe([&] { ++returns; });
    c.ActivateCustomer(*s.registry);
    s.step();
    s.shelves[0]->placedItems.clear(); // someone else emptied it before this one arrived
    ASSERT_TRUE(s.runUntil([&] { return !c.gameObject().activeSelf(); }, c.shoppingBoundSeconds()));
    EXPECT_TRUE(c.isItemPicked == false && c.pickedItems.empty());
    EXPECT_TRUE(s.counter->customers.empty());
    EXPECT_EQ(s.counter->customersInQueue, 0);
    // The agent stops up to 0.2 short of its goal, so an exact match cannot be expected.
    EXPECT_LT(glm::distance(c.transform().position(), c.startPos->position()), 0.5f);
    // Two more seconds give a second, unwanted notice time to arrive.
    s.run(2.0f);
    EXPECT_EQ(returns, 1) << "one notice per return";
    Customer::customerDeActivated.unsubscribe(token);
}

TEST(Customer, aRecycledCustomerWhosePreviousShelfIsTheOnlyStockedOneFailsOnceThenSucceeds) {
    Shop s;
    s.stock(*s.shelves[0], 4);
    Customer& c = s.customer();
    c.targetShelf = s.shelves[0]; // where its last visit shopped
    // The previous shelf is ruled out and no other has goods, so this call fails at once, but it
    // also forgets that shelf. That is why the same call succeeds right afterwards.
    c.ActivateCustomer(*s.registry);
    EXPECT_FALSE(c.gameObject().activeSelf());
    EXPECT_EQ(c.targetShelf.get(), nullptr);
    c.ActivateCustomer(*s.registry);
    EXPECT_TRUE(c.gameObject().activeSelf());
    EXPECT_EQ(c.targetShelf.get(), s.shelves[0]);
}

TEST(Customer, aRecycledCustomerLeavesByTheStartPointOfItsFirstVisit) {
    Shop s;
    s.stock(*s.shelves[0], 8);
    s.stock(*s.shelves[1], 8);
    Customer& c = s.customer({-2, 0, -4});
    c.ActivateCustomer(*s.registry);
    // The start point is recorded in the customer's first frame, so it cannot be read before this
    // step.
    s.step();
    const Vec3 first = c.startPos->position();
    c.ResetCustomer();
    // Five units from the first entry point, far more than the 0.5 allowed below, so leaving by
    // the wrong one cannot pass.
    c.transform().setPosition({3, 0, -4}); // let in at another spawn point
    c.ActivateCustomer(*s.registry);
    ASSERT_TRUE(s.runUntil([&] { return c.waitingInCheckOutQueue; }, 30.0f));
    // Takes the place of billing: the goods are dropped and the customer sent off without the
    // counter.
    c.pickedItems.clear();
    c.MoveToStartPos();
    ASSERT_TRUE(s.runUntil([&] { return !c.gameObject().activeSelf(); }, 20.0f));
    EXPECT_LT(glm::distance(c.transform().position(), first), 0.5f);
    EXPECT_EQ(c.startPos->position(), first);
}

TEST(Customer, goodsAreLaidOnTheirCounterSpotsInReverseOrderATenthOfASecondApart) {
    Shop s;
    s.stock(*s.shelves[0], 8);
    s.stock(*s.shelves[1], 8);
    Customer& c = s.customer(s.shelves[0]->customerPosition->position());
    c.maxItems = 5;
    // A fixed seed repeats the same plan on each run, so the number of goods does not vary.
    s.world.random().seed(7);
    c.ActivateCustomer(*s.registry);
    ASSERT_TRUE(s.runUntil([&] { return c.reachedCounter; }, 40.0f));
    s.step(); // on its way to the front
    ASSERT_TRUE(s.runUntil([&] { return c.animator->getBool("isIdle"); }, 10.0f));
    const double arrival = s.world.time().time;
    const size_t n = c.pickedItems.size();
    ASSERT_GE(n, 2u);
    // -1 marks a good not seen yet; the loop notes the first frame in which each one is active.
    std::vector<double> shown(n, -1.0);
    // Five goods are all out after 1.0 + 4 * 0.1 = 1.4 s, so 3 s is a generous limit that still
    // ends the loop if they never come.
    while (!c.itemsPlaced && s.world.time().time < arrival + 3.0) {
        s.step();
        for (size_t k = 0; k < n; ++k)
            if (shown[k] < 0 && c.pickedItems[k].item->activeSelf()) shown[k] = s.world.time().time - arrival;
    }
    ASSERT_TRUE(c.itemsPlaced);
    // A good is shown before it has reached its spot; this lets the last one land before positions
    // are compared.
    s.run(0.5f);
    // With three goods, item 2 shows at 1.0 s, item 1 at 1.1 s and item 0 at 1.2 s, yet item k
    // still belongs on spot k.
    for (size_t k = 0; k < n; ++k) {
        // The last taken goes down first, one second after arrival, then one every 0.1 s.
        EXPECT_NEAR(shown[k], 1.0 + 0.1 * double(n - 1 - k), 0.05) << "item " << k;
        const Transform& spot = *s.counter->itemsPositions[k];
        EXPECT_LT(glm::distance(c.pickedItems[k].item->transform().position(), spot.position()), 1e-3f)
            << "item " << k;
    }
}

TEST(Customer, payingShowsCashOrACardAboutHalfTheTimeInTheHandTarget) {
    Shop s(1);
    Customer& c = s.customer();
    int cash = 0, card = 0;
    for (int i = 0; i < 40; ++i) {
        const bool isCash = c.PayCash();
        (isCash ? cash : card)++;
        EXPECT_EQ(c.cashPayment->activeSelf(), isCash);
        EXPECT_EQ(c.cardPayment->activeSelf(), !isCash);
        EXPECT_EQ(c.ikController->rightHandObj.get(), c.rightHandObject.get());
        // Put away by hand, or the object from this round would still be active and spoil the
        // check in the next.
        c.cashPayment->setActive(false);
        c.cardPayment->setActive(false);
    }
    // More than 5 of 40 is a loose demand, so an even choice passes with plenty of room while one
    // that favours a single kind heavily does not.
    EXPECT_GT(cash, 5);
    EXPECT_GT(card, 5);
}

TEST(Customer, theHandReachesForTheMoneyWhilePayingAndLetsGoOnLeaving) {
    Shop s(1);
    s.stock(*s.shelves[0], 3);
    Customer& c = s.customer(s.shelves[0]->customerPosition->position());
    c.ActivateCustomer(*s.registry);
    ASSERT_TRUE(s.runUntil([&] { return c.itemsPlaced; }, 40.0f));
    c.PayCash();
    // The hand's weight and target are read from the animator, which needs a frame to take them
    // over from the IK controller.
    s.step();
    const Animator& body = *c.animator;
    EXPECT_FLOAT_EQ(body.getIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_LT(glm::distance(body.getIKPosition(AvatarIKGoal::RightHand), c.rightHandObject->position()),
              1e-4f);
    // Pays a second time, perhaps by the other kind, so both objects are checked below.
    s.billFront();
    s.step();
    EXPECT_FALSE(c.cashPayment->activeSelf() || c.cardPayment->activeSelf());
    EXPECT_FLOAT_EQ(body.getIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
}

TEST(Customer, aCustomerThatCannotWalkStillEndsItsVisitWithinTheBound) {
    Shop s(1);
    s.stock(*s.shelves[0], 8);
    Customer& c = s.customer({-4, 0, -6});
    // Set before the customer is let in, so that no part of the visit is walked.
    c.navAgent->speed = 0.0f; // held in place: every walk has to time out
    int returns = 0;
    EventToken token = Customer::customerDeActivated.subscribe([&] { ++returns; });
    c.ActivateCustomer(*s.registry);
    const double letIn = s.world.time().time;
    ASSERT_TRUE(s.runUntil(
        [&] {
            // Called every frame because the customer leaves the counter only after it has been
            // billed.
            s.billFront();
            return returns > 0;
        },
        c.shoppingBoundSeconds() + 2 * Customer::kWalkTimeoutSeconds + 10.0f));
    // At least one walk must have run into its timeout; a visit refused at the start would have
    // ended sooner.
    EXPECT_GT(s.world.time().time - letIn, Customer::kWalkTimeoutSeconds);
    EXPECT_TRUE(s.counter->customers.empty());
    Customer::customerDeActivated.unsubscribe(token);
}

TEST(Customer, deactivatedFromOutsideItReturnsOnceAndLeavesTheQueueList) {
    Shop s(1);
    s.stock(*s.shelves[0], 3);
    Customer& c = s.customer(s.shelves[0]->customerPosition->position());
    int returns = 0;
    EventToken token = Customer::customerDeActivated.subscribe([&] { ++returns; });
    c.ActivateCustomer(*s.registry);
    ASSERT_TRUE(s.runUntil([&] { return c.waitingInCheckOutQueue; }, 20.0f));
    c.pickedItems.clear();
    c.MoveToStartPos();              // the queue leave is still a second away...
    c.gameObject().setActive(false); // ...when something switches the customer off
    // The customer is already off, so this is a second way to report the same return; the count
    // must stay at one.
    c.ResetCustomer();
    EXPECT_EQ(returns, 1);
    EXPECT_TRUE(s.counter->customers.empty());
    // No flag may survive into the next visit, since the pool hands out this same customer again.
    EXPECT_FALSE(c.waitingInCheckOutQueue || c.isItemPicked || c.reachedCounter || c.itemsPlaced);
    Customer::customerDeActivated.unsubscribe(token);
}

} // namespace

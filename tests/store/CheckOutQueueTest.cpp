#include "CustomerFixtures.h"

#include "core/Instruction.h"

#include <gtest/gtest.h>

namespace {

// Customers without legs: the queue only tells them where to go, which is all these tests read.
struct Queue : GameTestWorld {
    CheckOutCounter* counter = nullptr;
    std::vector<Transform*> positions;
    std::vector<Customer*> people;

    explicit Queue(int count, int queuePositions = 3) {
        player(); // the instruction line
        counter = &object("Counter").addComponent<CheckOutCounter>();
        for (int i = 0; i < queuePositions; ++i) {
            positions.push_back(&object("Queue" + std::to_string(i), nullptr, {0, 0, -float(i)}).transform());
            counter->queuPositions.emplace_back(*positions.back());
        }
        for (int i = 0; i < count; ++i)
            people.push_back(&object("Customer" + std::to_string(i)).addComponent<Customer>());
        step();
    }
    // Stands in for a finished shopping trip: the flag is set by hand and the event raised with
    // true.
    void join(int i) {
        people[size_t(i)]->waitingInCheckOutQueue = true;
        Customer::updateCustomers.raise(*people[size_t(i)], true);
    }
    void leave(int i) { Customer::updateCustomers.raise(*people[size_t(i)], false); }
    // Null until the queue has sent this customer somewhere, which is how the tests recognise one
    // that still waits its turn.
    Transform* target(int i) const { return people[size_t(i)]->targetPos.get(); }
};

TEST(CheckOutQueue, customersWalkToTheirPositionsFrontFirstAndOnlyTheFrontIsAtTheCounter) {
    Queue q(2);
    q.join(0);
    q.join(1);
    EXPECT_EQ(q.target(0), q.positions[0]); // the routine starts at once
    EXPECT_TRUE(q.people[0]->reachedCounter);
    EXPECT_EQ(q.target(1), nullptr);
    // Just past the 0.5 s between two moves, so the second customer has been sent but a third
    // would not be.
    q.run(0.52f);
    EXPECT_EQ(q.target(1), q.positions[1]);
    EXPECT_FALSE(q.people[1]->reachedCounter);
    q.run(3.0f);
    EXPECT_EQ(q.counter->customersInQueue, 2);
    EXPECT_EQ(q.counter->frontCustomer(), q.people[0]);
}

TEST(CheckOutQueue, moreCustomersThanPositionsWaitAndMoveUpOneByOneWhenTheFrontLeaves) {
    Queue q(4);
    for (int i = 0; i < 4; ++i) {
        q.join(i);
        q.run(2.6f);
    }
    q.run(3.0f);
    // Counts customers that hold a position, not all that joined: four joined, three positions, so
    // 3.
    EXPECT_EQ(q.counter->customersInQueue, 3);
    EXPECT_EQ(q.target(3), nullptr) << "waits where it finished shopping";

    q.leave(0);
    EXPECT_EQ(q.counter->customersInQueue, 2);
    EXPECT_EQ(q.instruction(), "Tap On Items To Bill.");
    // Front to back, 0.5 s apart; the one that waited takes the last position.
    EXPECT_EQ(q.target(1), q.positions[0]);
    EXPECT_TRUE(q.people[1]->reachedCounter);
    // Still its old place: its turn to move comes 0.5 s after the new front's.
    EXPECT_EQ(q.target(2), q.positions[2]);
    q.run(0.52f);
    EXPECT_EQ(q.target(2), q.positions[1]);
    EXPECT_EQ(q.target(3), nullptr);
    q.run(0.5f);
    EXPECT_EQ(q.target(2), q.positions[1]);
    EXPECT_EQ(q.target(3), q.positions[2]);
    q.run(3.0f);
    EXPECT_EQ(q.counter->customersInQueue, 3);
}

TEST(CheckOutQueue, theFrontCustomerIsNeverMovedAgain) {
    Queue q(1);
    q.join(0);
    Transform& elsewhere = q.object("Elsewhere").transform();
    // Bypasses the counter and asks the customer directly; having reached the counter, it must
    // ignore the request.
    q.people[0]->MoveInQueue(elsewhere, false);
    EXPECT_EQ(q.target(0), q.positions[0]);
    EXPECT_TRUE(q.people[0]->reachedCounter);
}

TEST(CheckOutQueue, joiningOrLeavingTwiceChangesNothingTheSecondTime) {
    Queue q(2);
    q.join(0);
    q.join(0);
    q.run(3.0f);
    EXPECT_EQ(q.counter->customers.size(), 1u);
    EXPECT_EQ(q.counter->customersInQueue, 1);
    q.leave(0);
    q.leave(0);
    // The list is already empty here, so a leave that counted down regardless would take the count
    // below zero.
    q.leave(1); // never joined
    EXPECT_TRUE(q.counter->customers.empty());
    EXPECT_EQ(q.counter->customersInQueue, 0);
}

TEST(CheckOutQueue, theLastCustomerLeavingAnEmptyStoreSendsThePlayerToTheLaptop) {
    Queue q(1);
    q.join(0);
    q.run(3.0f);
    // Replaces whatever the queue showed so far, so the text read below must come from the leave.
    Instruction::ShowInst("");
    q.leave(0);
    EXPECT_EQ(q.instruction(), "Head To The Laptop On The Checkout Counter."); // no registry: empty
}

TEST(CheckOutQueue, theLastCustomerLeavingAfterClosingTimeLeavesTheDayOverLine) {
    Queue q(1);
    q.join(0);
    q.run(3.0f);
    TimeManagerShared::dayEnd = true;
    Instruction::ShowInst("Deal Customers Inside Store & End Day.");
    q.leave(0);
    EXPECT_EQ(q.instruction(), "Deal Customers Inside Store & End Day.") << "not back to the laptop";
}

TEST(CheckOutQueue, theLastCustomerLeavingAStockedStoreLeavesTheInstructionAsItWas) {
    Shop s(1);
    s.player();
    s.stock(*s.shelves[0], 2);
    Customer& c = s.customer();
    c.gameObject().setActive(true);
    Customer::updateCustomers.raise(c, true);
    s.run(3.0f);
    // A text of the test's own: an instruction set by the leave would overwrite it and show.
    Instruction::ShowInst("Serve");
    Customer::updateCustomers.raise(c, false);
    EXPECT_EQ(s.instruction(), "Serve");
}

TEST(CheckOutQueue, emptyingTheQueueDropsAPendingPaymentAndTheRunningTotal) {
    Queue q(2);
    q.join(0);
    q.join(1);
    q.run(3.0f);
    // Puts the counter in the middle of a sale by hand; EmptyQueue() has to clear all of it within
    // the call, as no frame runs before the checks.
    q.counter->payingCash = true;
    q.counter->totalPrice = 12.5f;
    q.counter->EmptyQueue();
    EXPECT_TRUE(q.counter->customers.empty());
    EXPECT_EQ(q.counter->customersInQueue, 0);
    EXPECT_FALSE(q.counter->payingCash);
    EXPECT_EQ(q.counter->totalPrice, 0.0f);
}

} // namespace

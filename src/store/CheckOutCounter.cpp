#include "store/CheckOutCounter.h"

#include "core/Instruction.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "stock/StoreAccess.h"
#include "store/Customer.h"

#include <algorithm>

void CheckOutCounter::start() {
    customers.clear();
}

void CheckOutCounter::onEnable() {
    queueToken_ = Customer::updateCustomers.subscribe(
        [this](Customer& customer, bool addCustomer) { return UpdateCustomers(customer, addCustomer); });
}

void CheckOutCounter::onDisable() {
    Customer::updateCustomers.unsubscribe(queueToken_);
}

// ---- The queue ---------------------------------------------------------------------------------------

CheckOutCounter* CheckOutCounter::UpdateCustomers(Customer& customer, bool addCustomer) {
    const auto found = std::find(customers.begin(), customers.end(), &customer);
    const int positions = int(queuPositions.size());
    if (addCustomer) {
        if (found != customers.end()) return this;
        customers.emplace_back(customer);
        if (customersInQueue < positions) startRoutine(AdvanceQueue());
        return this;
    }
    if (found == customers.end()) return this;
    customers.erase(found);
    if (customersInQueue == 0) return this;
    --customersInQueue;
    showQueueInstruction();
    startRoutine(AdvanceQueue());
    return this;
}

void CheckOutCounter::showQueueInstruction() {
    if (customersInQueue > 0)
        Instruction::ShowInst("Tap On Items To Bill.");
    else if (Store::IsStoreEmpty())
        Instruction::ShowInst("Head To The Laptop On The Checkout Counter.");
}

Routine CheckOutCounter::AdvanceQueue() {
    for (size_t i = 0; i < queuPositions.size(); ++i) {
        if (i < customers.size()) {
            Customer* customer = customers[i].get();
            Transform* position = queuPositions[i].get();
            if (customer && position) customer->MoveInQueue(*position, i == 0);
        }
        co_await wait(kStepSeconds);
    }
    const int positions = int(queuPositions.size());
    if (customersInQueue < int(customers.size()) && customersInQueue < positions) ++customersInQueue;
    co_await wait(kSettleSeconds);
}

void CheckOutCounter::EmptyQueue() {
    customers.clear();
    customersInQueue = 0;
    // A payment left pending at the end of the day would keep the counter from billing again.
    payingCash = false;
    totalPrice = 0.0f;
}

Customer* CheckOutCounter::frontCustomer() const {
    return customers.empty() ? nullptr : customers.front().get();
}

// CheckOutCounter.h — where the player bills customers. The counter owns the checkout queue: the
// customers waiting to be billed, in order of joining, and the routine that walks them up to the
// queue positions. Billing the front customer's goods raises receivePayment for the terminal.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

#include <vector>

class Customer;

class CheckOutCounter : public Component {
public:
    // Raised when the front customer's last item is billed; the payment terminal subscribes.
    static inline Event<void(Customer& customer, float totalPrice, bool isCash)> receivePayment;

    // ---- The queue ----
    // Settings (from the scene)
    std::vector<Ref<Transform>> queuPositions;  // index 0 is the front, in front of the counter
    std::vector<Ref<Transform>> itemsPositions; // counter spots for the front customer's goods
                                                // (at least the customers' maxItems)
    // State
    std::vector<Ref<Customer>> customers; // in order of joining; element 0 is being served
    int32_t customersInQueue = 0;         // queue positions handed out, at most queuPositions.size()

    static constexpr float kStepSeconds = 0.5f;   // between two positions assigned by the queue routine
    static constexpr float kSettleSeconds = 2.0f; // the routine's pause before it ends

    // Joining (true) or leaving (false); a second join or leave changes nothing. Returns the counter.
    CheckOutCounter* UpdateCustomers(Customer& customer, bool addCustomer);
    // Walks each queued customer to its position, front first.
    Routine AdvanceQueue();
    // The day reset: nobody queues any more and a pending payment is dropped.
    void EmptyQueue();
    Customer* frontCustomer() const;

    // ---- Billing ----
    float totalPrice = 0.0f; // running total of the current bill
    bool payingCash = false; // a payment is pending at the terminal; taps are ignored

    FIELDS(CheckOutCounter, queuPositions, itemsPositions, customers, customersInQueue, totalPrice,
           payingCash)

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    void showQueueInstruction();
    EventToken queueToken_ = 0;
};

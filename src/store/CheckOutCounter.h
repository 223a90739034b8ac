// CheckOutCounter.h — where the player bills customers. The counter owns the checkout queue: the
// customers waiting to be billed, in order of joining, and the routine that walks them up to the
// queue positions. The player holds the counter to bill: the counter camera replaces the player's
// view and each tap on one of the front customer's goods scans it into the running total; the last
// one raises receivePayment for the terminal.
#pragma once
#include "core/IInteractabe.h"
#include "core/Money.h"
#include "platform/WorldEvent.h"

#include <cstdint>
#include <string>
#include <vector>

class Camera;
class Customer;
class Label;
class MeshRenderer;

class CheckOutCounter : public IInteractabe {
public:
    // Raised when the front customer's last item is billed; the payment terminal subscribes.
    static inline WorldEvent<void(Customer& customer, Money totalPrice, bool isCash)> receivePayment;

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

    // ---- Holding the counter and billing ----
    // Raised when the day reset has emptied the queue; the terminal drops its pending sale.
    static inline WorldEvent<void()> queueEmptied;

    // Settings (from the scene)
    Ref<MeshRenderer> meshRenderer; // the counter's body
    Ref<Camera> counterCamera;      // the fixed view while holding; its object is active only then
    Ref<Label> totalPriceText;      // the running total
    Ref<GameObject> interactButton; // optional use button shown while focused
    Ref<GameObject> leaveCounter;   // controls shown while holding
    std::vector<Ref<Transform>> itemsPositionsAfter; // element 0: the bagging spot billed goods slide to
    uint32_t layerToInteract = 0;                    // layers a tap can hit (the goods on the counter)
    // State
    float totalPrice = 0.0f; // running total of the current bill, as shown (bill_ counts)
    bool payingCash = false; // a payment is pending at the terminal; taps are ignored
    bool isEquiped = false;  // the player holds the counter
    bool staffed = false;    // a cashier works the counter (never while the player holds it)
    Ref<Interactor> player;  // who last held the counter
    int32_t adCounter = 0;   // leaves by the "Interact" button, modulo 2
    int32_t billedItems = 0; // goods scanned into the current bill; read by the terminal on receivePayment

    static constexpr float kTapRayLength = 3.0f; // world units from the counter camera
    static constexpr float kBagSeconds = 0.25f;  // a billed item's slide into the bag

    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;

    // Into and out of the counter view; LeaveCounter also runs when the next day starts.
    void HoldCounter(Interactor& interactor);
    void LeaveCounter();
    // Bills the front customer's item under the pointer, if there is one.
    void PickItemFromCounter();
    // Bills one of the front customer's goods: what a tap on it does, for whoever works the
    // counter. False when it is not the front customer's, or billing waits (a pause, a payment).
    bool BillItem(GameObject& item);

    FIELDS(CheckOutCounter, queuPositions, itemsPositions, customers, customersInQueue, promptText,
           meshRenderer, counterCamera, totalPriceText, interactButton, leaveCounter, itemsPositionsAfter,
           layerToInteract, totalPrice, payingCash, isEquiped, staffed, player, adCounter, billedItems)
    BINDABLE(CheckOutCounter, LeaveCounter, PickItemFromCounter)

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void showQueueInstruction();
    // The day reset: the bill and its total start from nothing.
    void clearBill();
    void bagItem(GameObject& item);
    void makeGoodsTappable(Customer& customer);

    Money bill_; // the running total of the current bill
    EventToken queueToken_ = 0;
    EventToken nextDayToken_ = 0;
    // One "Interact" press either takes the counter or leaves it, whoever updates later that frame.
    int64_t heldSinceFrame_ = -1;
    int64_t leftAtFrame_ = -1;
};

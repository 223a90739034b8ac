// Cashier.h — a member of staff who works the checkout counter while the player does not hold it.
// It bills the front customer's goods through the counter's own billing, an item about every
// second, and takes the payment at the terminal by the calls its buttons make (the change counted
// out in the drawer's coins and notes, or the bill typed on the card keypad), so a sale of the
// cashier's credits the bill to the cent with the same events as the player's. No panel comes up
// on the player's screen. When the player takes the counter the cashier steps aside, handing over
// a payment under way; it goes back when the player leaves.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

#include <cstdint>
#include <vector>

class CheckOutCounter;
class PaymentManager;
class StaffWalk;

class Cashier : public Component {
public:
    // Settings (from the scene)
    Ref<CheckOutCounter> counter;
    Ref<PaymentManager> terminal;
    Ref<StaffWalk> walk;
    Ref<Transform> post;         // behind the till, facing the customers
    Ref<Transform> aside;        // where it stands while the player holds the counter
    float secondsPerItem = 1.0f; // between two goods billed
    float paySeconds = 1.5f;     // from the last item to the payment taken
    // The drawer's coins and notes, cents, largest first: the change is counted out in these.
    std::vector<int32_t> changePieces{5000, 2000, 1000, 500, 100, 50, 25, 10, 5, 1};

    // State
    bool atPost = false;      // stands at the till and works the counter
    float waitSeconds = 0.0f; // until the next item or the payment

    // Leaves the counter for good (fired, or gone unpaid): a payment under way goes to the player.
    void leaveCounter();

    FIELDS(Cashier, counter, terminal, walk, post, aside, secondsPerItem, paySeconds, changePieces, atPost,
           waitSeconds)

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void workTheTill();
    void takePayment(PaymentManager& till);
    void backToPost();

    EventToken nextDayToken_ = 0;
};

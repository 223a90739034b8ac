// PaymentManager.h — the payment terminal: completes a sale once the counter has billed the front
// customer's last item. A cash customer hands over the next fifty above the bill and the player
// builds the exact change from the denomination buttons; for a card the player types the bill on
// the card machine's keypad. Only an amount exact to the cent is taken, so the balance always
// moves by the bill total, whatever presses, refusals and clears came before.
#pragma once
#include "core/Money.h"
#include "platform/Component.h"
#include "platform/WorldEvent.h"

#include <cstdint>
#include <string>

class Customer;
class Label;

class PaymentManager : public Component {
public:
    // Panels and labels (from the scene)
    Ref<GameObject> changePanel;  // the give-change panel with the denomination buttons
    Ref<GameObject> cardPanel;    // the card machine with its keypad
    Ref<GameObject> changeScreen; // the display of the cash received and the change
    Ref<Label> totaltext;         // the bill total shown at the counter; "$0" after each sale
    Ref<Label> terminalText;      // the card machine's display
    Ref<Label> cashReceivedText;  // cash handed over
    Ref<Label> changeToGiveText;  // change the player must give
    Ref<Label> changeGivenText;   // change assembled so far

    // The sale being paid, as shown (the Money below counts)
    float totalPrice = 0.0f;       // the bill, dollars
    float cashReceived = 0.0f;     // cash handed over, a multiple of 50
    float changeToGive = 0.0f;     // cashReceived - totalPrice
    float changeGiven = 0.0f;      // denomination buttons pressed since the last clear
    std::string enteredAmount;     // characters typed on the card keypad
    Ref<Customer> currentCustomer; // who is paying

    static constexpr size_t kMaxEnteredAmount = 64; // keys beyond this many characters are dropped
    static constexpr int64_t kCashStep = 50;        // cash comes in whole fifties of dollars

    // Subscribed to CheckOutCounter::receivePayment while active. The float form converts at once;
    // a bill that is no amount, negative or beyond PaymentAmount::kMost is refused and the
    // customer leaves without paying.
    void ReceivePayment(Customer& customer, Money totalPrice, bool isCash);
    void ReceivePayment(Customer& customer, float totalPrice, bool isCash);
    // The cash a cash customer hands over: the next multiple of 50 above the bill.
    int GetPayment();

    // Bound to the terminal's buttons.
    void AddChange(float amount);
    void Clear();
    void GiveChange();
    void EnterAmount(std::string no); // one key: a character, or "x"/"X" to delete the last
    void CardOk();

    // The day reset emptied the queue: the sale is dropped without payment, the panels close and
    // the change, the keypad text and the totals start clean.
    void ClearPendingPayment();

    // Raised when a sale completes, with the goods sold and the cents taken, in the frame the
    // money is credited.
    static inline WorldEvent<void(int32_t goods, int64_t cents)> saleCompleted;

    enum class Pending { None, Cash, Card };
    Pending pending() const { return pending_; }
    // The sale being paid: its bill and, for cash, the change due.
    Money bill() const { return total_; }
    Money changeDue() const { return changeDue_; }
    // A cashier takes the payment: it works the terminal through the same buttons' calls, and
    // the panels stay off the player's screen.
    bool staffSale() const { return staffSale_; }
    // The player took the counter while a cashier's sale was being paid: the panels come up for
    // the player to finish it.
    void HandToPlayer();

    FIELDS(PaymentManager, changePanel, cardPanel, changeScreen, totaltext, terminalText, cashReceivedText,
           changeToGiveText, changeGivenText, totalPrice, cashReceived, changeToGive, changeGiven,
           enteredAmount, currentCustomer)
    BINDABLE(PaymentManager, AddChange, Clear, GiveChange, EnterAmount, CardOk)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void showPanels();
    void finishSale(Money credit);
    void showChangeGiven();
    void showTerminal();
    void refuse();

    // The sale, the only figures compared or credited.
    Pending pending_ = Pending::None;
    bool staffSale_ = false;
    Money total_;
    Money cashIn_;
    Money changeDue_;
    Money changeGiven_;
    int32_t goodsInSale_ = 0; // for the day's figures

    EventToken receiveToken_ = 0;
    EventToken queueEmptiedToken_ = 0;
};

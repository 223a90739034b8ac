#include "store/PaymentManager.h"

#include "commerce/CoinsDesk.h"
#include "core/DayLedger.h"
#include "core/GlobalFlags.h"
#include "core/MoneyText.h"
#include "core/Notification.h"
#include "core/SoundController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Label.h"
#include "store/CheckOutCounter.h"
#include "store/Customer.h"
#include "store/PaymentAmount.h"

namespace {

void setText(const Ref<Label>& label, std::string text) {
    if (Label* l = label.get()) l->text = std::move(text);
}

void setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}

std::string dollars(Money amount) {
    return "$" + amount.text();
}

} // namespace

void PaymentManager::onEnable() {
    receiveToken_ = CheckOutCounter::receivePayment.subscribe(
        [this](Customer& customer, Money total, bool isCash) { ReceivePayment(customer, total, isCash); });
    queueEmptiedToken_ =
        CheckOutCounter::queueEmptied.in(world()).subscribe([this] { ClearPendingPayment(); });
}

void PaymentManager::onDisable() {
    CheckOutCounter::receivePayment.unsubscribe(receiveToken_);
    CheckOutCounter::queueEmptied.in(world()).unsubscribe(queueEmptiedToken_);
}

// ---- Receiving ---------------------------------------------------------------------------------------

void PaymentManager::ReceivePayment(Customer& customer, float total, bool isCash) {
    if (const auto bill = PaymentAmount::toMoney(total)) {
        ReceivePayment(customer, *bill, isCash);
        return;
    }
    Log::error("PaymentManager: refused a bill of " + MoneyText::decimal(total) + " (not a valid amount)");
    customer.MoveToStartPos();
}

void PaymentManager::ReceivePayment(Customer& customer, Money total, bool isCash) {
    if (total < Money() || total > PaymentAmount::kMost) {
        // Nothing can pay such a bill; the customer goes without paying so the counter is free.
        Log::error("PaymentManager: refused a bill of " + MoneyText::decimal(total) +
                   " (not a valid amount)");
        customer.MoveToStartPos();
        return;
    }
    world().system<Analytics>().record("Payment_Recieved_" + MoneyText::decimal(total));
    currentCustomer = customer;
    total_ = total;
    totalPrice = total.dollarsFloat();
    const CheckOutCounter* counter = customer.checkOutCounter.get();
    goodsInSale_ = counter ? counter->billedItems : 0;
    staffSale_ = counter && counter->staffed;
    if (isCash) {
        pending_ = Pending::Cash;
        cashIn_ = Money::fromWholeDollars(GetPayment());
        changeDue_ = cashIn_ - total_;
        cashReceived = cashIn_.dollarsFloat();
        changeToGive = changeDue_.dollarsFloat();
        setText(cashReceivedText, MoneyText::decimalDollars(cashIn_));
        setText(changeToGiveText, dollars(changeDue_));
        showChangeGiven();
    } else {
        pending_ = Pending::Card;
        setText(terminalText, "$");
    }
    if (!staffSale_) showPanels();
}

void PaymentManager::showPanels() {
    setShown(changePanel, pending_ == Pending::Cash);
    setShown(changeScreen, pending_ == Pending::Cash);
    setShown(cardPanel, pending_ == Pending::Card);
}

void PaymentManager::HandToPlayer() {
    if (!staffSale_ || pending_ == Pending::None) return;
    staffSale_ = false;
    showPanels();
}

int PaymentManager::GetPayment() {
    TimeManagerShared::canCloseStore = true;
    if (total_ < Money() || total_ > PaymentAmount::kMost) return 0;
    return int(total_.wholeDollars() / kCashStep * kCashStep + kCashStep);
}

// ---- Cash ----------------------------------------------------------------------------------------------

void PaymentManager::AddChange(float amount) {
    const auto change = PaymentAmount::toMoney(amount);
    if (!change || *change <= Money() || changeGiven_ + *change > PaymentAmount::kMost) {
        Log::warning("PaymentManager: ignored change of " + MoneyText::decimal(amount));
        return;
    }
    changeGiven_ += *change;
    showChangeGiven();
}

void PaymentManager::Clear() {
    SoundController::play(&SoundController::onlineStoreClear);
    changeGiven_ = Money();
    showChangeGiven();
}

void PaymentManager::GiveChange() {
    SoundController::play(&SoundController::onlineStoreClear);
    if (pending_ != Pending::Cash) return;
    if (changeGiven_ != changeDue_) {
        refuse();
        return;
    }
    // The cash in and the change out move the balance together, by the bill.
    finishSale(cashIn_ - changeGiven_);
    changeToGive = 0.0f;
    changeDue_ = Money();
    changeGiven_ = Money();
    setText(changeToGiveText, dollars(Money()));
    showChangeGiven();
    setShown(changeScreen, false);
    setShown(changePanel, false);
}

void PaymentManager::showChangeGiven() {
    changeGiven = changeGiven_.dollarsFloat();
    setText(changeGivenText, dollars(changeGiven_));
}

// ---- Card ----------------------------------------------------------------------------------------------

void PaymentManager::EnterAmount(std::string no) {
    SoundController::play(&SoundController::cardMachineSound);
    if (no == "x" || no == "X") {
        if (enteredAmount.empty()) return;
        // Drop the whole last character, not the last byte of it.
        size_t end = enteredAmount.size() - 1;
        // UTF-8 continuation bytes have the top bits 10. For a two-byte character, end moves from
        // the second byte back to the first, and erase drops both.
        while (end > 0 && (static_cast<unsigned char>(enteredAmount[end]) & 0xC0) == 0x80)
            --end;
        enteredAmount.erase(end);
    } else if (enteredAmount.size() + no.size() <= kMaxEnteredAmount) {
        enteredAmount += no;
    }
    showTerminal();
}

void PaymentManager::CardOk() {
    SoundController::play(&SoundController::cardMachineSound);
    if (pending_ != Pending::Card) return;
    const auto typed = PaymentAmount::parseKeypad(enteredAmount);
    const auto amount = typed ? PaymentAmount::toMoney(*typed) : std::nullopt;
    if (!amount || *amount != total_) {
        refuse(); // the typed text stays for the player to correct
        return;
    }
    finishSale(*amount);
    enteredAmount.clear();
    showTerminal();
    setShown(cardPanel, false);
}

void PaymentManager::showTerminal() {
    setText(terminalText, "$" + enteredAmount);
}

// ---- Ending a sale -------------------------------------------------------------------------------------

void PaymentManager::refuse() {
    Notification::ShowNotification("Enter Correct Amount");
}

void PaymentManager::finishSale(Money credit) {
    world().system<CoinsDesk>().credit(credit);
    DayLedger::recordSale(goodsInSale_, credit);
    saleCompleted.in(world()).raise(goodsInSale_, credit.cents());
    pending_ = Pending::None;
    staffSale_ = false;
    if (Customer* customer = currentCustomer.get()) {
        customer->goodsPaidFor(); // off the shelves' saves in the frame the money comes in
        customer->MoveToStartPos();
    }
    currentCustomer.reset();
    setText(totaltext, "$0");
}

void PaymentManager::ClearPendingPayment() {
    pending_ = Pending::None;
    staffSale_ = false;
    currentCustomer.reset();
    totalPrice = cashReceived = changeToGive = 0.0f;
    total_ = cashIn_ = changeDue_ = changeGiven_ = Money();
    goodsInSale_ = 0;
    enteredAmount.clear();
    setText(cashReceivedText, "$0");
    setText(changeToGiveText, dollars(Money()));
    showChangeGiven();
    showTerminal();
    setText(totaltext, "$0");
    setShown(changeScreen, false);
    setShown(changePanel, false);
    setShown(cardPanel, false);
}

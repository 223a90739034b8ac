#include "store/PaymentManager.h"

#include "commerce/Coins.h"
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

#include <cmath>

namespace {

void setText(const Ref<Label>& label, std::string text) {
    if (Label* l = label.get()) l->text = std::move(text);
}

void setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}

std::string dollars(int64_t cents) {
    return "$" + PaymentAmount::centsText(cents);
}

} // namespace

void PaymentManager::onEnable() {
    receiveToken_ = CheckOutCounter::receivePayment.subscribe(
        [this](Customer& customer, float total, bool isCash) { ReceivePayment(customer, total, isCash); });
    queueEmptiedToken_ = CheckOutCounter::queueEmptied.subscribe([this] { ClearPendingPayment(); });
}

void PaymentManager::onDisable() {
    CheckOutCounter::receivePayment.unsubscribe(receiveToken_);
    CheckOutCounter::queueEmptied.unsubscribe(queueEmptiedToken_);
}

// ---- Receiving ---------------------------------------------------------------------------------------

void PaymentManager::ReceivePayment(Customer& customer, float total, bool isCash) {
    const auto cents = PaymentAmount::toCents(total);
    if (!cents || *cents < 0) {
        // Nothing can pay such a bill; the customer goes without paying so the counter is free.
        Log::error("PaymentManager: refused a bill of " + MoneyText::decimal(total) +
                   " (not a valid amount)");
        customer.MoveToStartPos();
        return;
    }
    world().system<Analytics>().record("Payment_Recieved_" + MoneyText::decimal(total));
    currentCustomer = customer;
    totalPrice = total;
    totalCents_ = *cents;
    const CheckOutCounter* counter = customer.checkOutCounter.get();
    goodsInSale_ = counter ? counter->billedItems : 0;
    if (isCash) {
        pending_ = Pending::Cash;
        setShown(changePanel, true);
        setShown(changeScreen, true);
        cashReceived = float(GetPayment());
        changeToGive = cashReceived - total;
        changeDueCents_ = int64_t(cashReceived) * 100 - totalCents_;
        setText(cashReceivedText, MoneyText::decimalDollars(cashReceived));
        setText(changeToGiveText, dollars(changeDueCents_));
        showChangeGiven();
    } else {
        pending_ = Pending::Card;
        setText(terminalText, "$");
        setShown(cardPanel, true);
    }
}

int PaymentManager::GetPayment() {
    TimeManagerShared::canCloseStore = true;
    if (!std::isfinite(totalPrice) || std::fabs(totalPrice) > PaymentAmount::kMaxAmount) return 0;
    const int64_t whole = int64_t(std::trunc(totalPrice));
    const int64_t r = whole / int64_t(kCashStep) * int64_t(kCashStep);
    return int(totalPrice >= float(r) ? r + int64_t(kCashStep) : r);
}

// ---- Cash ----------------------------------------------------------------------------------------------

void PaymentManager::AddChange(float amount) {
    const auto cents = PaymentAmount::toCents(amount);
    if (!cents || *cents <= 0 || changeGivenCents_ + *cents > PaymentAmount::kMaxCents) {
        Log::warning("PaymentManager: ignored change of " + MoneyText::decimal(amount));
        return;
    }
    changeGivenCents_ += *cents;
    showChangeGiven();
}

void PaymentManager::Clear() {
    SoundController::play(&SoundController::onlineStoreClear);
    changeGivenCents_ = 0;
    showChangeGiven();
}

void PaymentManager::GiveChange() {
    SoundController::play(&SoundController::onlineStoreClear);
    if (pending_ != Pending::Cash) return;
    if (changeGivenCents_ != changeDueCents_) {
        refuse();
        return;
    }
    // The cash in and the change out move the balance together, by the bill.
    finishSale(int64_t(cashReceived) * 100 - changeGivenCents_);
    changeToGive = 0.0f;
    changeDueCents_ = 0;
    changeGivenCents_ = 0;
    setText(changeToGiveText, dollars(0));
    showChangeGiven();
    setShown(changeScreen, false);
    setShown(changePanel, false);
}

void PaymentManager::showChangeGiven() {
    changeGiven = PaymentAmount::fromCents(changeGivenCents_);
    setText(changeGivenText, dollars(changeGivenCents_));
}

// ---- Card ----------------------------------------------------------------------------------------------

void PaymentManager::EnterAmount(std::string no) {
    SoundController::play(&SoundController::cardMachineSound);
    if (no == "x" || no == "X") {
        if (enteredAmount.empty()) return;
        // Drop the whole last character, not the last byte of it.
        size_t end = enteredAmount.size() - 1;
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
    const auto typedCents = typed ? PaymentAmount::toCents(*typed) : std::nullopt;
    if (!typedCents || *typedCents != totalCents_) {
        refuse(); // the typed text stays for the player to correct
        return;
    }
    finishSale(*typedCents);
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

void PaymentManager::finishSale(int64_t creditCents) {
    const float credit = PaymentAmount::fromCents(creditCents);
    Coins::Addcoins(credit);
    DayLedger::recordSale(goodsInSale_, credit);
    saleCompleted.raise(goodsInSale_, creditCents);
    pending_ = Pending::None;
    if (Customer* customer = currentCustomer.get()) {
        customer->goodsPaidFor(); // off the shelves' saves in the frame the money comes in
        customer->MoveToStartPos();
    }
    currentCustomer.reset();
    setText(totaltext, "$0");
}

void PaymentManager::ClearPendingPayment() {
    pending_ = Pending::None;
    currentCustomer.reset();
    totalPrice = cashReceived = changeToGive = 0.0f;
    totalCents_ = changeDueCents_ = changeGivenCents_ = 0;
    goodsInSale_ = 0;
    enteredAmount.clear();
    setText(cashReceivedText, "$0");
    setText(changeToGiveText, dollars(0));
    showChangeGiven();
    showTerminal();
    setText(totaltext, "$0");
    setShown(changeScreen, false);
    setShown(changePanel, false);
    setShown(cardPanel, false);
}

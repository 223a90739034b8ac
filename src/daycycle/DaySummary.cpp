#include "daycycle/DaySummary.h"

#include "commerce/ManageCoins.h"
#include "core/MoneyText.h"
#include "platform/ui/Label.h"

#include <string>

namespace {
void show(Ref<Label>& label, const std::string& text) {
    if (Label* l = label.get()) l->text = text;
}
} // namespace

void DaySummary::onEnable() {
    // Forced, so the labels are filled even when the figures equal those remembered from the last
    // refresh.
    refresh(true);
}

void DaySummary::update() {
    refresh(false);
}

void DaySummary::refresh(bool force) {
    const DayLedger::Figures day = DayLedger::today();
    const Money balance = ManageCoins::balance();
    if (!force && day.customersServed == shown_.customersServed && day.goodsSold == shown_.goodsSold &&
        day.revenue == shown_.revenue && day.spent == shown_.spent && balance == shownBalance_)
        return;
    shown_ = day;
    shownBalance_ = balance;
    show(customersText, std::to_string(day.customersServed));
    show(goodsText, std::to_string(day.goodsSold));
    show(revenueText, MoneyText::decimalDollars(day.revenue));
    show(spentText, MoneyText::decimalDollars(day.spent));
    show(balanceText, MoneyText::decimalDollars(balance));
}

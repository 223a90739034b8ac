// DaySummary.h — the day's figures on the day-end screen, beside the button that starts the next
// day: customers served, goods sold, revenue, spent on stock and deliveries, and the balance. It
// reads the day ledger while shown, so customers still paying after the closing hour count.
#pragma once
#include "core/DayLedger.h"
#include "platform/Component.h"

class Label;

class DaySummary : public Component {
public:
    Ref<Label> customersText, goodsText, revenueText, spentText, balanceText;

    FIELDS(DaySummary, customersText, goodsText, revenueText, spentText, balanceText)

protected:
    void onEnable() override;
    void update() override;

private:
    void refresh(bool force);

    DayLedger::Figures shown_;
    Money shownBalance_;
};

// MarketPriceReadout.h — the market's line on the price panel: today's market price of the goods
// being priced, and where the chosen price stands against it, in words and colour. Follows the
// panel's price as the slider moves.
#pragma once
#include "platform/Component.h"

class Label;
class UIManager;

class MarketPriceReadout : public Component {
public:
    Ref<UIManager> panel;    // the price panel it reads
    Ref<Label> marketText;   // "$6.50" per item; "-" for goods without a market price
    Ref<Label> standingText; // "Below market", "Fair", "High", "Far too high", coloured

    FIELDS(MarketPriceReadout, panel, marketText, standingText)

protected:
    void lateUpdate() override;

private:
    int32_t shownGoods_ = -1; // what the labels show, to write them only when it changes
    float shownPrice_ = -1.0f;
    int64_t shownMarket_ = -1;
};

// MarketRowPrice.h — the market's line on a row of the laptop shop: today's market price of one
// item of the row's goods, so the player sees what a box will sell for.
#pragma once
#include "platform/Component.h"

class Label;

class MarketRowPrice : public Component {
public:
    Ref<Label> text; // "$6.50/item"; "-" for goods without a market price

    FIELDS(MarketRowPrice, text)

protected:
    void lateUpdate() override;

private:
    int32_t shownGoods_ = -1; // what the label shows, to write it only when it changes
    int64_t shownMarket_ = -1;
};

// ShelfInfo.h — the saved record of one kind of goods on a shelf.
#pragma once
#include "core/ItemInfo.h"

struct ShelfInfo {
    ItemInfo itemInfo;       // the goods; price = the shelf's selling price
    float itemProfit = 0.0f; // the shelf's profit percentage
    int32_t itemCount = 0;   // items of these goods on the shelf

    ShelfInfo() = default;
    ShelfInfo(ItemInfo info, int32_t count, float profit)
        : itemInfo(std::move(info)), itemProfit(profit), itemCount(count) {}

    FIELDS(ShelfInfo, itemInfo, itemProfit, itemCount)
};

// ItemInfo.h — the value record of a kind of goods: in a box template, on a shelf, in the shelf
// save and in the laptop shop. A plain value: copies never share state.
#pragma once
#include "platform/Fields.h"

#include <cstdint>
#include <string>

struct ItemInfo {
    int32_t ID = 0;          // kind of goods; finds the box template in the store registry
    std::string itemName;    // display name; prefix of analytics names; matches goods on a shelf
    std::string shelfType;   // kind of shelf that accepts these goods (ordinal comparison)
    float price = 0.0f;      // template: purchase price of one item; shelf: selling price of one item
    std::string description; // shown in the laptop shop

    bool operator==(const ItemInfo&) const = default;

    FIELDS(ItemInfo, ID, itemName, shelfType, price, description)
};

// Catalog.h — the goods the store can sell, read from assets/catalog.json: ID, name, shelf type,
// unit price, description, items per box, box variant and look. The store's box templates are
// built from it, in its order.
#pragma once
#include "platform/Fields.h"
#include "platform/Math.h"

#include <string>
#include <string_view>
#include <vector>

struct CatalogEntry {
    int32_t ID = 0;
    std::string itemName;
    std::string variant = "Box"; // SmartTV, Laptop, Tablet, MobilePhones, ClothBox, ShoeBox, Bags or Box
    std::string shelfType;
    float price = 0.0f; // purchase price of one item
    int32_t itemsPerBox = 1;
    std::string tag;     // "Weapon": listed first in the laptop shop
    std::string licence; // the licence that must be bought before it can be ordered; empty: open
    std::string description;
    std::string look;                   // shape of one item: tv, laptop, slab, phone, cloth, shoe, bag, ...
    std::string itemColor = "cccccc";   // RRGGBB
    std::string accentColor = "333333"; // RRGGBB
    std::string picture; // pictogram on its box label (see BoxLabel.h); empty: the one its look suggests
    float marketMargin = 30.0f; // percent over the cost of the market price before its drift (0..1000)
    float priceLimit = 1.5f;    // shelf price over market price at which nobody buys (above 1, at most 10)

    Color color() const;
    Color accent() const;

    FIELDS(CatalogEntry, ID, itemName, variant, shelfType, price, itemsPerBox, tag, licence, description,
           look, itemColor, accentColor, picture, marketMargin, priceLimit)
};

struct Catalog {
    std::vector<CatalogEntry> goods;

    // Reads a catalog text; entries that are malformed are skipped with a logged error, and
    // duplicate IDs keep the first. Returns false (and an empty catalog) for text that is not a
    // catalog at all.
    bool parse(std::string_view text);
    bool load(const std::string& path);
    const CatalogEntry* find(int32_t id) const;

    // The catalog in the asset folder (AssetPath), read once; empty when it cannot be read.
    static const Catalog& builtIn();
};

Color colorFromHex(std::string_view rrggbb, Color fallback = Color::white());

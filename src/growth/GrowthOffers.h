// GrowthOffers.h — what the laptop sells for the store's growth, as data (assets/growth.json):
// shelf units by type, and licences that open new kinds of goods once the store level allows.
// Prices are whole cents from the file's dollars; a unit sold back brings half its price.
#pragma once
#include "core/Money.h"
#include "platform/Fields.h"

class World;

#include <cstdint>
#include <string>
#include <vector>

struct ShelfUnitOffer {
    std::string shelfType; // as the built-in shelves' types
    std::string name;      // as the laptop shows it ("Clothes Rack")
    float price = 0.0f;    // dollars, to the cent
    FIELDS(ShelfUnitOffer, shelfType, name, price)
};

struct LicenceOffer {
    std::string name;   // the goods' "licence" in the catalog names it
    float price = 0.0f; // dollars, to the cent
    int32_t level = 1;  // the store level that may buy it
    FIELDS(LicenceOffer, name, price, level)
};

struct GrowthOffers {
    std::vector<ShelfUnitOffer> shelfUnits;
    std::vector<LicenceOffer> licences;
    FIELDS(GrowthOffers, shelfUnits, licences)

    // The offers in assets/growth.json; none (logged) when missing or malformed.
    static const GrowthOffers& builtIn();
    // False (logged) for a price below zero or beyond what a purchase holds, a repeated type or
    // name, or a licence level below 1.
    bool valid() const;
    const ShelfUnitOffer* unit(const std::string& shelfType) const;
    const LicenceOffer* licence(const std::string& name) const;
    // Price of a unit or licence in cents; zero for none.
    static Money price(float dollars);
    // Pays `price` from the balance of `world` as the day's spending, or says "Not Enough Money"
    // and spends nothing: the one way every growth purchase pays.
    static bool pay(World& world, Money price);
    // What a unit of that price brings back: half, the odd cent kept by the dealer.
    static Money sellBack(Money price) { return Money::fromCents(price.cents() / 2); }
};

// Expansions.h — the rooms the store grows by: a storeroom, then a second sales room, each bought
// once on the laptop when the store level allows it (prices and levels in assets/growth.json).
// What is owned is saved in the frame of the purchase, beside the money; the scene builds each
// owned room at load and a bought one at once.
#pragma once
#include "core/Money.h"
#include "platform/Component.h"
#include "platform/Fields.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class StoreLevel;

struct ExpansionOffer {
    std::string name;   // "Storeroom", as the laptop shows it and the save names it
    float price = 0.0f; // dollars, to the cent
    int32_t level = 1;  // the store level that may buy it
    std::string after;  // an expansion that must be owned first; empty for none
    FIELDS(ExpansionOffer, name, price, level, after)
};

struct ExpansionTable {
    std::vector<ExpansionOffer> expansions;
    FIELDS(ExpansionTable, expansions)

    // The expansions in assets/growth.json; none (logged) when missing or malformed.
    static const ExpansionTable& builtIn();
    // False for an empty or repeated name, a price below zero or beyond a purchase, a level below
    // 1, or an `after` that names no expansion before it.
    bool valid() const;
    const ExpansionOffer* find(const std::string& name) const;
    // The price in whole cents.
    static Money price(const ExpansionOffer& offer);
};

class Expansions : public Component {
public:
    inline static const std::string kStoreroom = "Storeroom";
    inline static const std::string kSalesRoom = "Sales Room";

    // Settings (from the scene)
    Ref<StoreLevel> level;             // the level that allows each expansion
    std::vector<Ref<GameObject>> rows; // the laptop page's rows, one per offer in order: "Status", "Buy"
    ExpansionTable table = ExpansionTable::builtIn();
    // Builds an owned room in the scene: each saved one when the component wakes, a bought one at once.
    std::function<void(const ExpansionOffer&)> build;

    // State
    std::vector<std::string> owned; // names, in the order bought

    bool owns(const std::string& name) const;
    // True when bought; false (with a notice) when owned already, the expansion before it is not
    // owned, the level is too low or the balance short; false (logged) for a name not offered.
    bool Buy(std::string name);
    // Builds every owned room (the scene calls it once its builder is set).
    void restore();

    FIELDS(Expansions, level, rows, owned)
    BINDABLE(Expansions, Buy)

protected:
    void awake() override;
    void lateUpdate() override;

private:
    int32_t currentLevel();
    void showRows();

    bool restored_ = false;
    int shownLevel_ = -1; // the level and the rooms the rows last showed
    size_t shownOwned_ = size_t(-1);
};

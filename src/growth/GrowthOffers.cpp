#include "growth/GrowthOffers.h"

#include "commerce/CoinsDesk.h"
#include "core/DayLedger.h"
#include "core/Notification.h"
#include "platform/AssetPath.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <fstream>
#include <set>
#include <sstream>

const GrowthOffers& GrowthOffers::builtIn() {
    static const GrowthOffers offers = [] {
        GrowthOffers o;
        const std::string path = AssetPath::file("growth.json").string();
        std::ifstream in(path);
        std::stringstream text;
        if (in) text << in.rdbuf();
        if (!in || !JsonRecord::fromJson(text.str(), o) || !o.valid()) {
            Log::error("The shelf units and licences in '" + path +
                       "' cannot be read; the laptop sells none");
            o = GrowthOffers{};
        }
        return o;
    }();
    return offers;
}

bool GrowthOffers::valid() const {
    constexpr float kMostDollars = 1.0e6f;
    std::set<std::string> seen;
    for (const ShelfUnitOffer& u : shelfUnits)
        if (u.shelfType.empty() || !(u.price >= 0.0f && u.price <= kMostDollars) ||
            !seen.insert(u.shelfType).second)
            return false;
    seen.clear();
    for (const LicenceOffer& l : licences)
        if (l.name.empty() || !(l.price >= 0.0f && l.price <= kMostDollars) || l.level < 1 ||
            !seen.insert(l.name).second)
            return false;
    return true;
}

const ShelfUnitOffer* GrowthOffers::unit(const std::string& shelfType) const {
    for (const ShelfUnitOffer& u : shelfUnits)
        if (u.shelfType == shelfType) return &u;
    return nullptr;
}

const LicenceOffer* GrowthOffers::licence(const std::string& name) const {
    for (const LicenceOffer& l : licences)
        if (l.name == name) return &l;
    return nullptr;
}

Money GrowthOffers::price(float dollars) {
    return Money::fromDollars(double(dollars)).value_or(Money());
}

bool GrowthOffers::pay(World& world, Money price) {
    if (!world.system<CoinsDesk>().spend(price)) {
        Notification::ShowNotification("Not Enough Money");
        return false;
    }
    DayLedger::recordSpending(price);
    return true;
}

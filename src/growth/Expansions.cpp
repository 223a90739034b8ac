#include "growth/Expansions.h"
#include "growth/GrowthOffers.h"

#include "commerce/CoinsDesk.h"
#include "core/DayLedger.h"
#include "core/GamePrefs.h"
#include "core/MoneyText.h"
#include "core/Notification.h"
#include "core/SavedKeys.h"
#include "core/SavedList.h"
#include "core/SoundController.h"
#include "growth/StoreLevel.h"
#include "platform/AssetPath.h"
#include "platform/GameObject.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

// ---- The offers ----------------------------------------------------------------------------------------

const ExpansionTable& ExpansionTable::builtIn() {
    static const ExpansionTable table = [] {
        ExpansionTable t;
        const std::string path = AssetPath::file("growth.json").string();
        std::ifstream in(path);
        std::stringstream text;
        if (in) text << in.rdbuf();
        if (!in || !JsonRecord::fromJson(text.str(), t) || !t.valid()) {
            Log::error("The store's expansions in '" + path + "' cannot be read; the laptop sells none");
            t = ExpansionTable{};
        }
        return t;
    }();
    return table;
}

bool ExpansionTable::valid() const {
    std::set<std::string> before;
    for (const ExpansionOffer& e : expansions) {
        if (e.name.empty() || !(e.price >= 0.0f) || !Money::fromDollars(double(e.price)) ||
            Money::fromDollars(double(e.price))->cents() > DayLedger::kMaxAmount.cents() || e.level < 1 ||
            before.count(e.name) || (!e.after.empty() && !before.count(e.after)))
            return false;
        before.insert(e.name);
    }
    return true;
}

const ExpansionOffer* ExpansionTable::find(const std::string& name) const {
    for (const ExpansionOffer& e : expansions)
        if (e.name == name) return &e;
    return nullptr;
}

Money ExpansionTable::price(const ExpansionOffer& offer) {
    return Money::fromDollars(double(offer.price)).value_or(Money());
}

// ---- The store's expansions ----------------------------------------------------------------------------

void Expansions::awake() {
    Prefs* prefs = _GamePrefs::store();
    if (!prefs) return;
    // Each saved room must be offered, owned once, and come after the one it needs.
    std::set<std::string> seen;
    const SavedList::ReadResult read =
        SavedList::read(*prefs, SavedKeys::Expansions, owned, [this, &seen](const std::string& name) {
            const ExpansionOffer* offer = table.find(name);
            if (!offer || seen.count(name) || (!offer->after.empty() && !seen.count(offer->after)))
                return false;
            seen.insert(name);
            return true;
        });
    if (read.status == SavedList::Read::Unreadable)
        Log::warning("Expansions: the saved list cannot be read; the store keeps its one room");
    else if (read.rejected > 0)
        Log::warning("Expansions: the saved list names " + std::to_string(read.rejected) +
                     " room(s) not offered, repeated or out of order, left out; the others are kept");
}

void Expansions::restore() {
    if (restored_ || !build) return;
    restored_ = true;
    for (const std::string& name : owned)
        if (const ExpansionOffer* offer = table.find(name)) build(*offer);
}

bool Expansions::owns(const std::string& name) const {
    return std::find(owned.begin(), owned.end(), name) != owned.end();
}

bool Expansions::Buy(std::string name) {
    const ExpansionOffer* offer = table.find(name);
    if (!offer) {
        Log::error("Expansions: no expansion named '" + name + "' is for sale");
        return false;
    }
    if (owns(name)) {
        Notification::ShowNotification("Already Built");
        return false;
    }
    if (!offer->after.empty() && !owns(offer->after)) {
        Notification::ShowNotification("Build The " + offer->after + " First");
        return false;
    }
    if (currentLevel() < offer->level) {
        Notification::ShowNotification("Reach Store Level " + std::to_string(offer->level) + " First");
        return false;
    }
    const Money price = ExpansionTable::price(*offer);
    if (!GrowthOffers::pay(world(), price)) return false;
    owned.push_back(name);
    if (Prefs* prefs = _GamePrefs::store()) SavedList::write(*prefs, SavedKeys::Expansions, owned);
    SoundController::play(&SoundController::onlineStoreBuy);
    Notification::ShowNotification(name + " Built");
    if (build && restored_) build(*offer);
    return true;
}

int32_t Expansions::currentLevel() {
    if (!level.get())
        if (StoreLevel* found = world().findFirst<StoreLevel>(false)) level = *found; // built after the rooms
    const StoreLevel* l = level.get();
    return l ? l->level : 1;
}

void Expansions::lateUpdate() {
    if (currentLevel() == shownLevel_ && owned.size() == shownOwned_) return;
    shownLevel_ = currentLevel();
    shownOwned_ = owned.size();
    showRows();
}

void Expansions::showRows() {
    for (size_t i = 0; i < rows.size() && i < table.expansions.size(); ++i) {
        GameObject* row = rows[i].get();
        if (!row) continue;
        const ExpansionOffer& offer = table.expansions[i];
        const bool have = owns(offer.name);
        const bool first = offer.after.empty() || owns(offer.after);
        const bool allowed = first && currentLevel() >= offer.level;
        if (Transform* status = row->transform().find("Status"))
            if (Label* label = status->gameObject().getComponent<Label>())
                label->text = have      ? "Built"
                              : !first  ? "After The " + offer.after
                              : allowed ? MoneyText::wholeDollars(ExpansionTable::price(offer))
                                        : "Needs Store Level " + std::to_string(offer.level);
        if (Transform* buy = row->transform().find("Buy")) {
            buy->gameObject().setActive(!have);
            if (Button* button = buy->gameObject().getComponent<Button>()) button->interactable = allowed;
        }
    }
}

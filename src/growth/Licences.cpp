#include "growth/Licences.h"
#include "growth/GrowthOffers.h"

#include "catalog/Catalog.h"
#include "commerce/CoinsDesk.h"
#include "commerce/Product.h"
#include "core/DayLedger.h"
#include "core/GamePrefs.h"
#include "core/MoneyText.h"
#include "core/Notification.h"
#include "core/SavedKeys.h"
#include "core/SavedList.h"
#include "core/SoundController.h"
#include "growth/StoreLevel.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>

void Licences::awake() {
    Prefs* prefs = _GamePrefs::store();
    if (!prefs) return;
    const SavedList::ReadResult read = SavedList::read(
        *prefs, SavedKeys::Licences, owned, [this](const std::string& name) { return offers.licence(name); });
    if (read.status == SavedList::Read::Unreadable || read.rejected > 0)
        Log::error("Licences: the saved list " +
                   std::string(read.status == SavedList::Read::Unreadable
                                   ? "cannot be read"
                                   : "names licences there are not, left out") +
                   "; the licences that can be read are kept");
    for (const CatalogEntry& e : Catalog::builtIn().goods)
        if (!e.licence.empty() && !offers.licence(e.licence))
            Log::error("Licences: '" + e.itemName + "' needs the licence '" + e.licence +
                       "', which is not for sale: it cannot be ordered");
}

void Licences::onEnable() {
    lockedToken_ = Product::isLocked.subscribe([this](int32_t id) { return !lockedBy(id).empty(); });
    lockedByToken_ = Product::lockedBy.subscribe([this](int32_t id) { return lockedBy(id); });
}

void Licences::onDisable() {
    Product::isLocked.unsubscribe(lockedToken_);
    Product::lockedBy.unsubscribe(lockedByToken_);
}

bool Licences::owns(const std::string& name) const {
    return std::find(owned.begin(), owned.end(), name) != owned.end();
}

std::string Licences::lockedBy(int32_t itemID) const {
    const CatalogEntry* e = Catalog::builtIn().find(itemID);
    if (!e || e->licence.empty() || owns(e->licence)) return {};
    return e->licence;
}

bool Licences::Buy(std::string name) {
    const LicenceOffer* offer = offers.licence(name);
    if (!offer) {
        Log::error("Licences: no licence named '" + name + "' is for sale");
        return false;
    }
    if (owns(name)) {
        Notification::ShowNotification("Licence Already Owned");
        return false;
    }
    if (currentLevel() < offer->level) {
        Notification::ShowNotification("Reach Store Level " + std::to_string(offer->level) + " First");
        return false;
    }
    const Money price = GrowthOffers::price(offer->price);
    if (!GrowthOffers::pay(world(), price)) return false;
    owned.push_back(name);
    if (Prefs* prefs = _GamePrefs::store()) SavedList::write(*prefs, SavedKeys::Licences, owned);
    SoundController::play(&SoundController::onlineStoreBuy);
    Notification::ShowNotification(name + " Licence Bought");
    return true;
}

int32_t Licences::currentLevel() const {
    const StoreLevel* l = level.get();
    return l ? l->level : 1;
}

void Licences::lateUpdate() {
    if (currentLevel() == shownLevel_ && owned.size() == shownOwned_) return;
    shownLevel_ = currentLevel();
    shownOwned_ = owned.size();
    showRows();
}

void Licences::showRows() {
    for (size_t i = 0; i < rows.size() && i < offers.licences.size(); ++i) {
        GameObject* row = rows[i].get();
        if (!row) continue;
        const LicenceOffer& offer = offers.licences[i];
        const bool have = owns(offer.name);
        const bool allowed = currentLevel() >= offer.level;
        if (Transform* status = row->transform().find("Status"))
            if (Label* label = status->gameObject().getComponent<Label>())
                label->text = have      ? "Owned"
                              : allowed ? MoneyText::wholeDollars(GrowthOffers::price(offer.price))
                                        : "Needs Store Level " + std::to_string(offer.level);
        if (Transform* buy = row->transform().find("Buy")) buy->gameObject().setActive(!have);
        if (Transform* buy = row->transform().find("Buy"))
            if (Button* button = buy->gameObject().getComponent<Button>()) button->interactable = allowed;
    }
}

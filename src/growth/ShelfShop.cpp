#include "growth/ShelfShop.h"
#include "growth/GrowthOffers.h"

#include "commerce/CoinsDesk.h"
#include "core/DayLedger.h"
#include "core/MoneyText.h"
#include "core/Notification.h"
#include "core/SoundController.h"
#include "growth/FlatPacks.h"
#include "growth/PlacedShelves.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "stock/Shelf.h"

bool ShelfShop::Buy(std::string shelfType) {
    const ShelfUnitOffer* offer = offers.unit(shelfType);
    FlatPacks* boxes = packs.get();
    if (!offer || !boxes) {
        Log::error("Shelf shop: no shelf unit of type '" + shelfType + "' is for sale");
        return false;
    }
    const Money price = GrowthOffers::price(offer->price);
    if (!GrowthOffers::pay(world(), price)) return false;
    boxes->Add(shelfType);
    SoundController::play(&SoundController::onlineStoreBuy);
    Notification::ShowNotification("Your " + offer->name + " Waits At The Drop-Off");
    return true;
}

bool ShelfShop::PickUp(std::string unitName) {
    PlacedShelves* units = placed.get();
    FlatPacks* boxes = packs.get();
    const PlacedUnit* unit = units ? units->unit(unitName) : nullptr;
    if (!unit || !boxes) return false;
    if (!units->holdsNoGoods(unitName)) {
        Notification::ShowNotification("Empty The Shelf First");
        return false;
    }
    const std::string type = unit->shelfType;
    const Vec3 where{unit->x, 0.3f, unit->z};
    if (!units->TakeDown(unitName, false)) return false;
    boxes->Add(type, where);
    return true;
}

bool ShelfShop::SellBack(std::string unitName) {
    PlacedShelves* units = placed.get();
    const PlacedUnit* unit = units ? units->unit(unitName) : nullptr;
    if (!unit) return false;
    const ShelfUnitOffer* offer = offers.unit(unit->shelfType);
    if (!units->holdsNoGoods(unitName)) {
        Notification::ShowNotification("Empty The Shelf First");
        return false;
    }
    const Money back = GrowthOffers::sellBack(GrowthOffers::price(offer ? offer->price : 0.0f));
    if (!units->TakeDown(unitName, true)) return false;
    world().system<CoinsDesk>().credit(back);
    DayLedger::recordIncome(back);
    SoundController::play(&SoundController::onlineStoreBuy);
    return true;
}

void ShelfShop::lateUpdate() {
    if (gameObject().activeInHierarchy()) listUnits();
}

// One row per standing unit, rebuilt only when the units or their emptiness change.
void ShelfShop::listUnits() {
    const PlacedShelves* units = placed.get();
    Transform* rows = unitRows.get();
    GameObject* row = unitRow.get();
    if (!units || !rows || !row) return;
    std::vector<std::string> now;
    for (const PlacedUnit& u : units->units)
        if (!u.sold) now.push_back(u.name + (units->holdsNoGoods(u.name) ? "" : "*"));
    if (now == listed_) return;
    listed_ = now;
    for (Transform* child : std::vector<Transform*>(rows->children()))
        world().destroy(child->gameObject());
    for (const PlacedUnit& u : units->units) {
        if (u.sold) continue;
        GameObject& copy = world().instantiate(*row, rows);
        copy.setName(u.name + " Row");
        const ShelfUnitOffer* offer = offers.unit(u.shelfType);
        const bool empty = units->holdsNoGoods(u.name);
        if (Transform* name = copy.transform().find("Name")) {
            if (Label* label = name->gameObject().getComponent<Label>())
                label->text =
                    u.name + "  " + (offer ? offer->name : u.shelfType) + (empty ? "" : "  (stocked)");
        }
        if (Transform* pick = copy.transform().find("PickUp"))
            if (Button* button = pick->gameObject().getComponent<Button>()) {
                button->onClick.bind(*this, "PickUp", Json::array({u.name}));
                button->interactable = empty;
            }
        if (Transform* sell = copy.transform().find("Sell"))
            if (Button* button = sell->gameObject().getComponent<Button>()) {
                button->onClick.bind(*this, "SellBack", Json::array({u.name}));
                button->interactable = empty;
                if (Transform* text = sell->find("Text"))
                    if (Label* label = text->gameObject().getComponent<Label>())
                        label->text = "Sell " + MoneyText::wholeDollars(GrowthOffers::sellBack(
                                                    GrowthOffers::price(offer ? offer->price : 0.0f)));
            }
        copy.setActive(true);
    }
    if (Label* text = emptyText.get()) text->gameObject().setActive(now.empty());
}

#include "stock/Shelf.h"

#include "core/Instruction.h"
#include "core/Interactor.h"
#include "core/Notification.h"
#include "core/PromptTextUI.h"
#include "core/SavedList.h"
#include "core/SoundController.h"
#include "core/TutorialArrow.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/services/Analytics.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Label.h"
#include "stock/Collectable.h"
#include "stock/ShelfPrice.h"
#include "stock/StoreAccess.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
Collectable* carriedBox(const Interactor& who) {
    return who.isPicked ? dynamic_cast<Collectable*>(who.collectedItem.get()) : nullptr;
}
} // namespace

// LoadData() comes last because it refills placedItems and shows the hidden tag again. The key
// joins the parent's and the shelf's own name, "Aisle" and "Shelf2" giving "AisleShelf2", so that
// pair must be unique among shelves.
void Shelf::start() {
    const Transform* parent = transform().parent();
    fileName = (parent ? parent->gameObject().name() : std::string()) + gameObject().name();
    hidePriceTag();
    placedItems.clear();
    placedItems.reserve(positionsToPlace.size());
    started_ = true;
    LoadData();
}

void Shelf::hidePriceTag() {
    if (ShelfPrice* tag = shelfPrice.get()) tag->gameObject().setActive(false);
}

bool Shelf::accepts(const Interactor& who) const {
    const Collectable* box = carriedBox(who);
    if (!box || box->ISEmpty() || box->itemInfo.shelfType != itemInfo.shelfType) return false;
    return holdsNoGoods() || box->itemInfo.itemName == itemInfo.itemName;
}

void Shelf::SetFocus(Interactor& who) {
    // Asked every frame while in focus: once the box is empty or the TV stands on the shelf, the
    // shelf no longer offers itself and its prompt goes.
    // A box of goods it will not take gets the reason instead, so no box is left with no word why.
    const bool offer = accepts(who);
    const Collectable* box = carriedBox(who);
    const std::string refusal = box && !box->ISEmpty() ? RefusalText(*box) : std::string();
    if (PromptTextUI* prompt = who.promptUI.get()) {
        if (offer)
            prompt->ShowText(promptText);
        else if (!refusal.empty())
            prompt->ShowText(refusal);
        else if (prompt->promptText && prompt->promptText->text == promptText)
            prompt->HideText();
    }
    if (GameObject* button = interactButton.get()) button->setActive(offer);
}

void Shelf::RemoveFocus(Interactor& who) {
    if (!carriedBox(who)) return;
    if (GameObject* button = interactButton.get()) button->setActive(false);
}

bool Shelf::Takes(const Collectable& box) const {
    if (box.ISEmpty() || box.itemInfo.shelfType != itemInfo.shelfType) return false;
    return holdsNoGoods() || (box.itemInfo.itemName == itemInfo.itemName && freePlaces() > 0);
}

std::string Shelf::RefusalText(const Collectable& box) const {
    if (box.itemInfo.shelfType != itemInfo.shelfType) return "For " + itemInfo.shelfType + " Goods";
    if (!holdsNoGoods() && box.itemInfo.itemName != itemInfo.itemName)
        return "Holds " + itemInfo.itemName + " Only";
    if (freePlaces() <= 0) return "Shelf Full";
    return {};
}

void Shelf::Interact(Interactor& who) {
    Collectable* box = carriedBox(who);
    if (!box || box->ISEmpty() || box->itemInfo.shelfType != itemInfo.shelfType) return;
    if (holdsNoGoods()) {
        itemSprite = box->itemSprite;
        startRoutine(PlaceOnShelf(*box, true));
    } else if (box->itemInfo.itemName == itemInfo.itemName) {
        startRoutine(PlaceOnShelf(*box, false));
    }
    if (TutorialArrow* arrows = who.isPlayer() ? TutorialArrow::instance.get() : nullptr) {
        arrows->TaskComp(4);
        arrows->ShowNextTask(5);
    }
}

Routine Shelf::PlaceOnShelf(Ref<Collectable> boxRef, bool changePrice) {
    Collectable* box = boxRef.get();
    if (!box) co_return;
    // What the staff do tells the player nothing.
    const Interactor* carrier = box->interactor.get();
    const bool byPlayer = !carrier || carrier->isPlayer();
    if (byPlayer && !Store::GetStoreStatus()) Instruction::ShowInst("Dump The Empty Box In Bin.");
    itemInfo.ID = box->itemInfo.ID;
    itemInfo.itemName = box->itemInfo.itemName;
    const float purchasePrice = box->itemInfo.price;
    // New goods sell at their purchase price from their first item on: each item is saved as it
    // lands, and a customer (or a restart after a kill) in the middle of the box must not meet them
    // at the price of the goods the shelf held before.
    if (changePrice) itemInfo.price = purchasePrice;

    int remaining = int(box->insideObjects.size());
    while (remaining > 0) {
        box = boxRef.get();
        if (!box) break;
        if (freePlaces() <= 0) {
            if (byPlayer) Notification::ShowNotification("Shelf Full");
            break;
        }
        if (Transform* item = box->PicKItem()) {
            placedItems.emplace_back(*item);
            Transform* point = positionsToPlace[size_t(ItemCount() - 1)].get();
            if (point) {
                point->gameObject().setActive(true);
                item->setParent(point, true);
                Tweens& tweens = world().system<Tweens>();
                tweens.localRotate(*item, Vec3(0.0f), 0.25f);
                tweens.jump(*item, point->position(), 0.25f, 1, 0.25f).onComplete([] {
                    SoundController::play(&SoundController::itemPlacement);
                });
            }
            saveChange();
            co_await wait(kPlaceInterval);
        }
        --remaining;
    }
    world().system<Analytics>().record(itemInfo.itemName + "_PlacedOnShelf");
    if (changePrice) {
        if (ShelfPrice* tag = shelfPrice.get())
            tag->ShowPrice(*this, itemInfo.itemName, itemInfo.price, 0.0f);
        saveChange();
    }
}

std::pair<GameObject*, bool> Shelf::PickItem() {
    bool canPickAnother = true;
    while (!placedItems.empty()) {
        Transform* item = placedItems.back().get();
        placedItems.pop_back();
        if (placedItems.empty()) hidePriceTag();
        if (!item) continue; // destroyed meanwhile
        if (Collectable* appliance = item->gameObject().getComponent<Collectable>()) {
            canPickAnother = false;
            appliance->ItemPicked();
        }
        ++itemsWithCustomers;
        saveChange();
        return {&item->gameObject(), canPickAnother};
    }
    return {nullptr, canPickAnother};
}

void Shelf::ReturnItem(Transform& item) {
    if (ItemCount() >= capacity()) return;
    if (itemsWithCustomers > 0) --itemsWithCustomers;
    placedItems.emplace_back(item);
    if (Transform* point = positionsToPlace[size_t(ItemCount() - 1)].get()) {
        point->gameObject().setActive(true);
        item.setParent(point, true);
        item.setPositionAndRotation(point->position(), point->rotation());
    }
    item.gameObject().setActive(true);
    if (Collectable* appliance = item.gameObject().getComponent<Collectable>()) appliance->ItemReturned();
    if (ShelfPrice* tag = shelfPrice.get())
        tag->ShowPrice(*this, itemInfo.itemName, itemInfo.price, itemProfit);
    saveChange();
}

void Shelf::GoodsSold(int count) {
    if (count <= 0) return;
    itemsWithCustomers = std::max(0, itemsWithCustomers - count);
    saveChange();
}

void Shelf::GoodsReturned(int count) {
    count = std::min(count, int(itemsWithCustomers));
    if (count <= 0 || !started_ || !gameObject().activeInHierarchy()) return;
    Collectable* boxTemplate = Items::GetCollectable(itemInfo.ID);
    if (!boxTemplate) {
        Log::warning("Shelf '" + fileName + "': no box template for goods " + std::to_string(itemInfo.ID) +
                     " given back by a customer; they stay counted in its save");
        return;
    }
    itemsWithCustomers -= count;
    PlaceOnShelfFromStotage(*boxTemplate, count);
    saveChange();
}

void Shelf::PlaceOnShelfFromStotage(Collectable& collectedItem, int totalItems) {
    if (totalItems <= 0) return;
    for (int i = 0; i < totalItems; ++i) {
        if (ItemCount() >= capacity()) break; // more than it holds: the rest stays out
        Transform* copy = collectedItem.PicKStoredItem();
        if (!copy) continue;
        placedItems.emplace_back(*copy);
        if (Transform* point = positionsToPlace[size_t(ItemCount() - 1)].get()) {
            point->gameObject().setActive(true);
            copy->setPositionAndRotation(point->position(), point->rotation());
            copy->setParent(point, true);
        }
    }
    // A shelf holding goods shows their price, however many of them there were to place.
    if (IsEmpty()) return;
    if (ShelfPrice* tag = shelfPrice.get())
        tag->ShowPrice(*this, itemInfo.itemName, itemInfo.price, itemProfit);
}

// Dead entries are dropped first because AppliactionDisabled() reads one as scene teardown and
// writes nothing. Clearing keepSaved_ lets a real change replace the held save.
void Shelf::saveChange() {
    if (!started_) return;
    if (unreadable_) Log::warning("Shelf save '" + fileName + "' that could not be read is replaced");
    keepSaved_ = unreadable_ = false;
    std::erase_if(placedItems, [](const Ref<Transform>& item) { return !item.get(); });
    AppliactionDisabled();
}

void Shelf::AppliactionDisabled() {
    // A save never read (the shelf never ran), or one that could not be read and has nothing
    // newer to replace it, is left as it is.
    if (!started_ || keepSaved_) return;
    // Goods torn down with the scene before the shelf: the save of the last change stands.
    for (const Ref<Transform>& placed : placedItems)
        if (!placed.get()) return;
    shelfInfoList.clear();
    for (const Ref<Transform>& placed : placedItems) {
        const Transform* item = placed.get();
        const Collectable* appliance = item->gameObject().getComponent<Collectable>();
        if (!appliance) break;
        bool counted = false;
        for (ShelfInfo& record : shelfInfoList)
            if (record.itemInfo.ID == appliance->itemInfo.ID) {
                ++record.itemCount;
                counted = true;
                break;
            }
        if (!counted) {
            ItemInfo info = appliance->itemInfo;
            info.price = itemInfo.price;
            shelfInfoList.emplace_back(info, 1, itemProfit);
        }
    }
    // Goods with customers are the shelf's own goods until they are paid for.
    bool withCustomersCounted = itemsWithCustomers == 0;
    for (ShelfInfo& record : shelfInfoList)
        if (!withCustomersCounted && record.itemInfo.ID == itemInfo.ID) {
            record.itemCount += itemsWithCustomers;
            withCustomersCounted = true;
        }
    if (!withCustomersCounted && !shelfInfoList.empty()) {
        shelfInfoList.emplace_back(itemInfo, itemsWithCustomers, itemProfit);
        withCustomersCounted = true;
    }
    // Goods that are not appliances are one record of the shelf's own goods (of zero when empty).
    const int ownGoods = ItemCount() + (withCustomersCounted ? 0 : itemsWithCustomers);
    if (shelfInfoList.empty() && (ownGoods > 0 || keptRecords_.empty()))
        shelfInfoList.emplace_back(itemInfo, ownGoods, itemProfit);
    shelfInfoList.insert(shelfInfoList.end(), keptRecords_.begin(), keptRecords_.end());
    SaveData(shelfInfoList);
}

void Shelf::SaveData(std::vector<ShelfInfo>& records) {
    SavedList::write(world().system<Prefs>(), fileName, records);
}

void Shelf::LoadData() {
    std::vector<ShelfInfo> records;
    keptRecords_.clear();
    const SavedList::ReadResult read = SavedList::read(world().system<Prefs>(), fileName, records,
                                                       [](const ShelfInfo& r) { return r.itemCount >= 0; });
    if (read.status == SavedList::Read::Absent) return;
    if (read.status == SavedList::Read::Unreadable) {
        Log::error("Shelf save '" + fileName +
                   "' cannot be read; it is kept as it is and the shelf starts empty");
        keepSaved_ = unreadable_ = true;
        return;
    }
    if (read.status == SavedList::Read::Partial)
        Log::error("Shelf save '" + fileName + "' holds " + std::to_string(read.rejected) +
                   " damaged record(s); they are left out");
    shelfInfoList = records;
    std::string unknown;
    for (const ShelfInfo& record : shelfInfoList) {
        if (record.itemCount == 0) continue; // an empty shelf's record
        Collectable* boxTemplate = Items::GetCollectable(record.itemInfo.ID);
        if (!boxTemplate) {
            keptRecords_.push_back(record);
            unknown += (unknown.empty() ? "" : ", ") + std::to_string(record.itemInfo.ID);
            continue;
        }
        if (boxTemplate->itemInfo.shelfType != itemInfo.shelfType) {
            Log::warning("Shelf save '" + fileName + "' holds " + boxTemplate->itemInfo.itemName +
                         ", which a " + itemInfo.shelfType +
                         " shelf does not take; they stay in the save, not shown");
            keptRecords_.push_back(record);
            continue;
        }
        itemInfo.ID = record.itemInfo.ID;
        itemInfo.price = record.itemInfo.price;
        if (!std::isfinite(itemInfo.price) || itemInfo.price < 0.0f) {
            Log::warning("Shelf save '" + fileName + "': the price " + std::to_string(record.itemInfo.price) +
                         " is not a price; the goods' own price " +
                         std::to_string(boxTemplate->itemInfo.price) + " is used");
            itemInfo.price = boxTemplate->itemInfo.price;
        }
        itemInfo.itemName = record.itemInfo.itemName;
        itemProfit = std::isfinite(record.itemProfit) ? record.itemProfit : 0.0f;
        itemSprite = boxTemplate->itemSprite;
        const int room = capacity() - ItemCount();
        if (record.itemCount > room)
            Log::warning("Shelf save '" + fileName + "' holds " + std::to_string(record.itemCount) + " " +
                         itemInfo.itemName + ", more than its " + std::to_string(room) + " free places; " +
                         std::to_string(std::max(room, 0)) + " are placed");
        PlaceOnShelfFromStotage(*boxTemplate, record.itemCount);
    }
    keepSaved_ = IsEmpty() && !keptRecords_.empty();
    if (!unknown.empty())
        Log::warning("Shelf save '" + fileName + "' holds goods " + unknown +
                     " that no box template has; they stay in the save");
}

void Shelf::SetNewPrice(float newPrice, float profitPer) {
    itemInfo.price = newPrice;
    itemProfit = profitPer;
    saveChange();
}

// Skips saveChange(), since going inactive is no change: a held save stays held and destroyed
// goods block the write. Pause and quit do the same.
void Shelf::onDisable() {
    AppliactionDisabled();
}

void Shelf::onApplicationPause(bool paused) {
    if (paused) AppliactionDisabled();
}

void Shelf::onApplicationQuit() {
    AppliactionDisabled();
}

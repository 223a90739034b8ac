#include "commerce/ManageDelivery.h"

#include "commerce/Coins.h"
#include "commerce/OnlineStoreManager.h"
#include "core/DayLedger.h"
#include "core/Instruction.h"
#include "core/MoneyText.h"
#include "core/Notification.h"
#include "core/SavedList.h"
#include "core/TutorialArrow.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/ui/Label.h"
#include "stock/Collectable.h"
#include "stock/StoreAccess.h"

void ManageDelivery::onEnable() {
    deliverToken_ = OnlineStoreManager::itemsToDeliver.subscribe(
        [this](std::vector<int32_t>& products) { ItemsToDeliver(products); });
}

void ManageDelivery::onDisable() {
    OnlineStoreManager::itemsToDeliver.unsubscribe(deliverToken_);
    SaveDeliveryList();
}

void ManageDelivery::start() {
    productID.clear();
    LoadData();
    startRoutine(DeliveryLoop());
}

void ManageDelivery::onApplicationPause(bool paused) {
    if (paused) SaveDeliveryList();
}

void ManageDelivery::onApplicationQuit() {
    SaveDeliveryList();
}

namespace {
// Active boxes below `t`, judged by their own switches below this object, so the list is the same
// while this object itself is being deactivated (the save runs then).
void collectWaiting(const Transform& t, std::vector<int32_t>& ids) {
    for (const Transform* child : t.children()) {
        const GameObject& o = child->gameObject();
        if (!o.activeSelf()) continue;
        for (const Collectable* box : o.getComponents<Collectable>())
            if (box->enabled()) ids.push_back(box->itemInfo.ID);
        collectWaiting(*child, ids);
    }
}
} // namespace

std::vector<int32_t> ManageDelivery::waitingBoxes() const {
    std::vector<int32_t> ids;
    for (const Collectable* box : gameObject().getComponents<Collectable>())
        if (box->enabled()) ids.push_back(box->itemInfo.ID);
    collectWaiting(transform(), ids);
    return ids;
}

Routine ManageDelivery::DeliveryLoop() {
    for (;;) {
        if (!productID.empty() && !stopLoop) startRoutine(DeliverItems());
        co_await wait(kLoopSeconds);
    }
}

void ManageDelivery::ItemsToDeliver(const std::vector<int32_t>& products) {
    Instruction::ShowInst("You Can Use Coins For Instant Delivery.");
    stopLoop = true;
    productID.insert(productID.end(), products.begin(), products.end());
    if (waitingBoxes().size() <= 3) {
        if (Label* label = deliveryChargesText.get())
            label->text = MoneyText::decimalDollars(deliveryCharges);
        if (GameObject* panel = deliveryPanel.get()) panel->setActive(true);
        remDelievryTime = deliveryTime;
        startRoutine(StartDelievryTimer());
    } else {
        stopLoop = false;
    }
}

Routine ManageDelivery::StartDelievryTimer() {
    if (Label* label = timerText.get())
        label->text = "Next Delivery In " + MoneyText::decimal(remDelievryTime);
    co_await wait(1.0f);
    remDelievryTime -= 1.0f;
    if (remDelievryTime > 0.0f) {
        startRoutine(StartDelievryTimer());
        co_return;
    }
    Instruction::ShowInst("Items Are Deliverd Outside Store, Pick And Place Items On Shelf.");
    startRun(true);
}

void ManageDelivery::startRun(bool) {
    startRoutine(DeliverItems());
    if (GameObject* panel = deliveryPanel.get()) panel->setActive(false);
    if (GameObject* noti = deliveryNoti.get()) noti->setActive(true);
}

void ManageDelivery::InstantDelivery() {
    if (!Coins::Purchase(deliveryCharges)) {
        Notification::ShowNotification("Not Enough Money");
        return;
    }
    DayLedger::recordSpending(deliveryCharges);
    remDelievryTime = 0.0f;
    startRun(false);
}

Routine ManageDelivery::DeliverItems() {
    if (isDelivering) co_return;
    isDelivering = true;
    for (int i = int(waitingBoxes().size()); i <= 3; ++i) {
        if (productID.empty()) break;
        const int32_t id = productID.front();
        productID.erase(productID.begin());
        Collectable* boxTemplate = Items::GetCollectable(id);
        Transform* dropOff = deliveryPosition.get();
        if (!boxTemplate) {
            Log::warning("No box template has ID " + std::to_string(id) + "; that delivery is skipped");
            continue;
        }
        GameObject& box = world().instantiate(boxTemplate->gameObject(), dropOff);
        if (dropOff) box.transform().setPosition(dropOff->position());
        box.setActive(true);
        co_await wait(kBoxInterval);
    }
    isDelivering = false;
    if (!productID.empty()) stopLoop = false;
    if (TutorialArrow* arrows = TutorialArrow::instance.get()) arrows->ShowNextTask(3);
}

void ManageDelivery::SaveDeliveryList() {
    std::vector<int32_t> list = waitingBoxes();
    list.insert(list.end(), productID.begin(), productID.end());
    SaveData(list);
}

void ManageDelivery::SaveData(std::vector<int32_t>& list) {
    SavedList::write(world().system<Prefs>(), kSaveKey, list);
}

void ManageDelivery::LoadData() {
    std::vector<int32_t> list;
    const SavedList::Read read = SavedList::read(world().system<Prefs>(), kSaveKey, list);
    if (read == SavedList::Read::Unreadable)
        Log::error("The delivery save cannot be read; nothing is pending");
    if (read == SavedList::Read::Done) productID = list;
}

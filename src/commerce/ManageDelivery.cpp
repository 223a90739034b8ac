#include "commerce/ManageDelivery.h"

#include "commerce/CoinsDesk.h"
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
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Label.h"
#include "stock/Collectable.h"
#include "stock/StoreAccess.h"

#include <algorithm>

void ManageDelivery::onEnable() {
    deliverToken_ = OnlineStoreManager::itemsToDeliver.subscribe(
        [this](std::vector<int32_t>& products) { ItemsToDeliver(products); });
}

// Unsubscribes with the token from onEnable, so a purchase raised while this is disabled does not
// reach it, then saves, since lateUpdate may not get another turn.
void ManageDelivery::onDisable() {
    OnlineStoreManager::itemsToDeliver.unsubscribe(deliverToken_);
    SaveDeliveryList();
}

// The save is read before the loop starts, so the loop's first pass already sees the restored
// queue and the opened boxes put out again.
void ManageDelivery::start() {
    productID.clear();
    LoadData();
    startRoutine(DeliveryLoop());
}

// A purchase, a delivered box, a box carried off, thrown or opened: the save follows in the same
// frame, so it is committed together with the money the boxes cost.
void ManageDelivery::lateUpdate() {
    saveIfChanged();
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
        // An inactive object is skipped together with everything below it, so a box under a
        // switched-off parent does not count as waiting.
        if (!o.activeSelf()) continue;
        for (const Collectable* box : o.getComponents<Collectable>())
            if (box->enabled()) ids.push_back(box->itemInfo.ID);
        collectWaiting(*child, ids);
    }
}
} // namespace

// Refreshes what is known of each followed box, drops the emptied ones and sorts the rest. For a
// kind that holds 12, a box with 12 left is listed by ID alone, one with 5 left becomes an OpenBox
// of 5, and one with 0 is forgotten. Full boxes come before the pending IDs, so after a restart
// they are first in the queue to be delivered again.
void ManageDelivery::collectUnemptied(std::vector<int32_t>& fullAndPending, std::vector<OpenBox>& opened) {
    fullAndPending.clear();
    opened.clear();
    size_t kept = 0;
    for (size_t i = 0; i < boxes_.size(); ++i) {
        FollowedBox& followed = boxes_[i];
        // When the box object is gone, the ID, count and shown flag from the last look stand in
        // for it.
        if (const Collectable* box = followed.box.get()) {
            followed.ID = box->itemInfo.ID;
            followed.left = box->RemainingItems();
            followed.shown = box->gameObject().activeSelf() && box->enabled();
        }
        if (followed.left <= 0) continue; // emptied onto shelves: the shelves save the goods now
        // Closes the gaps in place and keeps the order; the test avoids moving an entry onto
        // itself.
        if (i != kept) boxes_[kept] = std::move(followed);
        const FollowedBox& box = boxes_[kept++];
        // A box that is switched off stays followed but is left out of the save until it is shown
        // again.
        if (!box.shown) continue;
        if (box.left >= box.full)
            fullAndPending.push_back(box.ID);
        else
            opened.push_back(OpenBox{box.ID, box.left});
    }
    boxes_.resize(kept);
    fullAndPending.insert(fullAndPending.end(), productID.begin(), productID.end());
    // Held-back IDs are saved with the pending ones, so the next load puts them back in the queue
    // and looks for their templates again.
    fullAndPending.insert(fullAndPending.end(), undeliverable_.begin(), undeliverable_.end());
}

// Matching by object keeps a box from being followed twice, which would save it twice.
void ManageDelivery::adoptBoxesBelow() {
    // Boxes standing below the drop-off that it did not put out itself (a scene's own) count too.
    for (Collectable* box : gameObject().getComponentsInChildren<Collectable>(true))
        if (std::none_of(boxes_.begin(), boxes_.end(),
                         [&](const FollowedBox& f) { return f.box.get() == box; }))
            follow(*box);
}

Collectable* ManageDelivery::looseBox() const {
    for (const FollowedBox& followed : boxes_) {
        Collectable* box = followed.box.get();
        if (box && !box->isPickedUp && box->enabled() && box->gameObject().activeInHierarchy() &&
            box->RemainingItems() > 0)
            return box;
    }
    return nullptr;
}

std::vector<int32_t> ManageDelivery::waitingBoxes() const {
    std::vector<int32_t> ids;
    for (const Collectable* box : gameObject().getComponents<Collectable>())
        if (box->enabled()) ids.push_back(box->itemInfo.ID);
    collectWaiting(transform(), ids);
    return ids;
}

Routine ManageDelivery::DeliveryLoop() {
    for (;;) {
        bringBackFallenBoxes();
        if (!productID.empty() && !stopLoop) startRoutine(DeliverItems());
        co_await wait(kLoopSeconds);
    }
}

void ManageDelivery::ItemsToDeliver(const std::vector<int32_t>& products) {
    Instruction::ShowInst("You Can Use Coins For Instant Delivery.");
    stopLoop = true;
    productID.insert(productID.end(), products.begin(), products.end());
    // With a free place at the drop-off a countdown begins. With four or more boxes waiting there
    // is none: the loop is released and delivers once boxes have been carried away.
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

// Each call shows one number, waits a second and starts a fresh routine for the next. From 30 the
// label shows 30 down to 1, and the delivery starts when the remainder reaches 0.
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

// Used by the countdown and the instant delivery alike. The background loop calls DeliverItems
// directly, so its top-ups show no notice.
void ManageDelivery::startRun(bool) {
    startRoutine(DeliverItems());
    if (GameObject* panel = deliveryPanel.get()) panel->setActive(false);
    if (GameObject* noti = deliveryNoti.get()) noti->setActive(true);
}

void ManageDelivery::InstantDelivery() {
    const auto charge = Money::fromDollars(deliveryCharges);
    if (!charge || !world().system<CoinsDesk>().spend(*charge)) {
        Notification::ShowNotification("Not Enough Money");
        return;
    }
    DayLedger::recordSpending(*charge);
    remDelievryTime = 0.0f;
    startRun(false);
}

Routine ManageDelivery::DeliverItems() {
    // The loop, the countdown and the instant button can all start a run; a second one leaves at
    // once, so two runs never take from the queue together.
    if (isDelivering) co_return;
    isDelivering = true;
    // The waiting boxes are counted once, at the start. With 2 standing there, i runs over 2 and
    // 3, so at most two more are put out and four are waiting.
    for (int i = int(waitingBoxes().size()); i <= 3; ++i) {
        if (productID.empty()) break;
        const int32_t id = productID.front();
        // Taken off the queue before the wait below, and followed by putOut within the same step,
        // so a save between two boxes holds this one exactly once.
        productID.erase(productID.begin());
        Collectable* boxTemplate = Items::GetCollectable(id);
        if (!boxTemplate) {
            // Paid for: kept in the save for a catalog that knows it again.
            Log::warning("No box template has ID " + std::to_string(id) + "; that delivery is held back");
            undeliverable_.push_back(id);
            continue;
        }
        putOut(*boxTemplate);
        co_await wait(kBoxInterval);
    }
    isDelivering = false;
    // IDs left over are handed back to the loop, which delivers them as places become free.
    if (!productID.empty()) stopLoop = false;
    if (TutorialArrow* arrows = TutorialArrow::instance.get()) arrows->ShowNextTask(3);
}

// Where the next box goes down: the one of the drop-off's places in a row farthest from every box
// already waiting. Boxes put out at one point, a quarter of a second apart, land inside one another
// and the physics flings them off the mat (or through the ground).
Vec3 ManageDelivery::freePlace(const Transform& dropOff) const {
    std::vector<Vec3> waiting;
    for (const FollowedBox& followed : boxes_)
        if (const Collectable* box = followed.box.get())
            if (!box->isPickedUp && box->gameObject().activeInHierarchy() &&
                box->transform().isChildOf(transform()))
                waiting.push_back(box->transform().position());
    Vec3 best = dropOff.position();
    float bestGap = -1.0f;
    for (int place = 0; place < kMaxWaiting; ++place) {
        const float along = (float(place) - 0.5f * float(kMaxWaiting - 1)) * kPlaceSpacing;
        const Vec3 point = dropOff.position() + dropOff.forward() * along;
        float gap = 1e9f;
        for (const Vec3& box : waiting) {
            const float dx = box.x - point.x, dz = box.z - point.z;
            gap = std::min(gap, dx * dx + dz * dz);
        }
        if (gap > bestGap + 1e-6f) {
            best = point;
            bestGap = gap;
        }
    }
    return best;
}

void ManageDelivery::putOut(Collectable& boxTemplate, int items) {
    Transform* dropOff = deliveryPosition.get();
    const Vec3 place = dropOff ? freePlace(*dropOff) : Vec3(0.0f);
    GameObject& object = world().instantiate(boxTemplate.gameObject(), dropOff);
    if (dropOff) object.transform().setPosition(place);
    object.setActive(true);
    Collectable* box = object.getComponent<Collectable>();
    if (!box) return;
    // An opened box comes back with what was left in it: the rest is on the shelves.
    while (items >= 0 && int(box->insideObjects.size()) > items) {
        if (Transform* item = box->insideObjects.back().get()) world().destroy(item->gameObject());
        box->insideObjects.pop_back();
    }
    follow(*box);
}

// Boxes put out together can push one another through the ground; a paid-for box that fell out
// of the world is set down at the drop-off again.
void ManageDelivery::bringBackFallenBoxes() {
    const Transform* dropOff = deliveryPosition.get();
    if (!dropOff) return;
    for (const FollowedBox& followed : boxes_) {
        Collectable* box = followed.box.get();
        if (!box || box->isPickedUp || !box->gameObject().activeInHierarchy()) continue;
        Transform& t = box->transform();
        if (t.position().y > dropOff->position().y - kFallenBelowMetres) continue;
        Log::warning("A box of " + box->itemInfo.itemName +
                     " fell out of the world; it is back at the drop-off");
        t.setPositionAndRotation(dropOff->position() + Vec3(0.0f, 0.5f, 0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (Rigidbody* body = box->gameObject().getComponent<Rigidbody>()) {
            body->velocity = Vec3(0.0f);
            body->angularVelocity = Vec3(0.0f);
            body->wakeUp();
        }
    }
}

// The full count comes from the template, not from this box, so a box restored with 5 of 12 is
// still recognised as opened. Without a template the present count serves as full.
void ManageDelivery::follow(Collectable& box) {
    const Collectable* boxTemplate = Items::GetCollectable(box.itemInfo.ID);
    const int left = box.RemainingItems();
    boxes_.push_back(
        FollowedBox{box, box.itemInfo.ID, left, boxTemplate ? boxTemplate->RemainingItems() : left});
}

// Runs every frame, so it compares first and writes only on a difference. Unlike SaveDeliveryList
// it does not search for boxes it has not yet followed.
void ManageDelivery::saveIfChanged() {
    if (!loaded_) return;
    collectUnemptied(listScratch_, openScratch_);
    if (listScratch_ == savedList_ && openScratch_ == savedOpen_) return;
    // Something has changed since loading, so there is now newer content to replace a save that
    // could not be read.
    keepUnreadable_ = false;
    Prefs& prefs = world().system<Prefs>();
    SavedList::write(prefs, kSaveKey, listScratch_);
    // The key is not created while no box was ever opened, but once it exists an empty list must
    // be written too, or emptied boxes would come back on the next load.
    if (!openScratch_.empty() || prefs.hasKey(kOpenBoxesKey))
        SavedList::write(prefs, kOpenBoxesKey, openScratch_);
    // Swapping avoids a copy; the old lists left in the scratch vectors are cleared by the next
    // collectUnemptied.
    savedList_.swap(listScratch_);
    savedOpen_.swap(openScratch_);
}

void ManageDelivery::SaveDeliveryList() {
    // A save that was never read (the scene replaced before its first frame), or one that could
    // not be read and has nothing newer to replace it, is left as it is.
    if (!loaded_ || keepUnreadable_) return;
    adoptBoxesBelow();
    collectUnemptied(listScratch_, openScratch_);
    SaveData(listScratch_);
    Prefs& prefs = world().system<Prefs>();
    if (!openScratch_.empty() || prefs.hasKey(kOpenBoxesKey))
        SavedList::write(prefs, kOpenBoxesKey, openScratch_);
    savedList_ = listScratch_;
    savedOpen_ = openScratch_;
}

void ManageDelivery::SaveData(std::vector<int32_t>& list) {
    SavedList::write(world().system<Prefs>(), kSaveKey, list);
}

// Saved IDs go back into the queue and arrive through normal runs, while opened boxes are put out
// at once with their remaining goods. An unreadable save sets keepUnreadable_, which stops
// SaveDeliveryList from overwriting it.
void ManageDelivery::LoadData() {
    Prefs& prefs = world().system<Prefs>();
    std::vector<int32_t> list;
    const SavedList::ReadResult read = SavedList::read(prefs, kSaveKey, list);
    if (read.status == SavedList::Read::Unreadable) {
        Log::error("The delivery save cannot be read; it is kept as it is and nothing is pending");
        keepUnreadable_ = true;
    }
    if (read.status == SavedList::Read::Partial)
        Log::error("The delivery save holds " + std::to_string(read.rejected) +
                   " entries that are not box IDs; they are left out");
    productID = list;

    std::vector<OpenBox> opened;
    // Entries with no goods left are rejected, as an emptied box is not saved either.
    const SavedList::ReadResult readOpen =
        SavedList::read(prefs, kOpenBoxesKey, opened, [](const OpenBox& b) { return b.itemCount > 0; });
    if (readOpen.status == SavedList::Read::Unreadable) {
        Log::error("The save of opened boxes cannot be read; it is kept as it is");
        keepUnreadable_ = true;
    } else if (readOpen.status == SavedList::Read::Partial) {
        Log::error("The save of opened boxes holds " + std::to_string(readOpen.rejected) +
                   " damaged entries; they are left out");
    }
    for (const OpenBox& box : opened) {
        Collectable* boxTemplate = Items::GetCollectable(box.ID);
        if (!boxTemplate) {
            Log::warning("No box template has ID " + std::to_string(box.ID) + "; that opened box is skipped");
            continue;
        }
        putOut(*boxTemplate, box.itemCount);
    }
    loaded_ = true;
    // What was read is what the save holds: a frame writes only when something changed.
    adoptBoxesBelow();
    collectUnemptied(savedList_, savedOpen_);
}

#include "staff/Stocker.h"

#include "cleaning/DustBin.h"
#include "core/GlobalFlags.h"
#include "core/Interactor.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "staff/StaffWalk.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"

#include <algorithm>

namespace {
// A shelf waits this long after its last item before the stocker looks at the box again.
constexpr float kAfterPlacingSeconds = 0.5f;

Vec3 standingPointOf(const Shelf& shelf) {
    const Transform* spot = shelf.customerPosition.get();
    return spot ? spot->position() : shelf.transform().position();
}
} // namespace

void Stocker::onEnable() {
    nextDayToken_ = TimeManagerShared::startNextDay.subscribe([this] { startOfDay(); });
}

void Stocker::onDisable() {
    TimeManagerShared::startNextDay.unsubscribe(nextDayToken_);
}

// The hands drop a carried box when the next day starts (the interactor's own rule); the stocker
// starts the day at its spot and looks for work again.
void Stocker::startOfDay() {
    outOfReach_.clear();
    if (StaffWalk* legs = walk.get(); legs && restSpot)
        legs->placeAt(restSpot->position(), restSpot->rotation());
    idle(lookSeconds);
}

void Stocker::idle(float seconds) {
    task = Task::Idle;
    box.reset();
    shelf.reset();
    waitSeconds = seconds;
}

void Stocker::dropBox() {
    if (Interactor* h = hands.get()) h->Throw();
    idle(lookSeconds);
}

Collectable* Stocker::carried() const {
    const Interactor* h = hands.get();
    return h ? dynamic_cast<Collectable*>(h->collectedItem.get()) : nullptr;
}

bool Stocker::near(const Transform& target) const {
    const Vec3 d = target.position() - transform().position();
    return d.x * d.x + d.z * d.z <= reachMetres * reachMetres;
}

void Stocker::update() {
    if (!walk || !hands) return;
    switch (task) {
    case Task::Idle:
        lookForWork();
        break;
    case Task::ToBox:
        goForBox();
        break;
    case Task::ToShelf:
        carryToShelf();
        break;
    case Task::Placing:
        afterPlacing();
        break;
    case Task::ToBin:
        goToBin();
        break;
    }
}

void Stocker::lookForWork() {
    StaffWalk& legs = *walk.get();
    if (Collectable* holding = carried()) {
        box = *holding;
        if (holding->ISEmpty()) {
            task = Task::ToBin;
        } else if (Shelf* s = shelfFor(*holding)) {
            shelf = *s;
            task = Task::ToShelf;
        } else {
            dropBox(); // no shelf has room for it today: it waits where it is put down
        }
        return;
    }
    if (restSpot) legs.walkTo(restSpot->position());
    waitSeconds -= world().time().deltaTime;
    if (waitSeconds > 0.0f) return;
    waitSeconds = lookSeconds;
    if (Collectable* next = nextBox()) {
        box = *next;
        task = Task::ToBox;
    }
}

Collectable* Stocker::nextBox() const {
    for (Collectable* candidate : world().findAll<Collectable>(false)) {
        if (!candidate->enabled() || candidate->isPickedUp || candidate->RemainingItems() <= 0) continue;
        if (std::find(outOfReach_.begin(), outOfReach_.end(), candidate) != outOfReach_.end()) continue;
        if (shelfFor(*candidate)) return candidate;
    }
    // Nothing to stock: an empty box left lying about goes to the bin.
    for (Collectable* candidate : world().findAll<Collectable>(false)) {
        if (!candidate->enabled() || candidate->isPickedUp || !candidate->ISEmpty()) continue;
        if (std::find(outOfReach_.begin(), outOfReach_.end(), candidate) != outOfReach_.end()) continue;
        return candidate;
    }
    return nullptr;
}

Shelf* Stocker::shelfFor(const Collectable& goods) const {
    Shelf* empty = nullptr;
    for (Shelf* s : world().findAll<Shelf>(false)) {
        if (!s->enabled() || !s->Takes(goods)) continue;
        if (s->IsEmpty() && s->itemsWithCustomers == 0) {
            if (!empty) empty = s;
            continue;
        }
        return s; // already holds these goods: fill it first
    }
    return empty;
}

void Stocker::goForBox() {
    Collectable* target = box.get();
    // Someone else took it or it went: look again.
    if (!target || target->isPickedUp || !target->gameObject().activeInHierarchy()) {
        idle(0.0f);
        return;
    }
    const bool there = walk->walkTo(target->transform().position());
    if (!there && !near(target->transform())) return;
    if (!near(target->transform())) { // it lies where the walk cannot reach
        outOfReach_.emplace_back(*target);
        idle(lookSeconds);
        return;
    }
    walk->stand();
    target->Interact(*hands.get());
    if (carried() != target) {
        idle(lookSeconds);
        return;
    }
    if (target->ISEmpty()) {
        task = Task::ToBin;
        return;
    }
    Shelf* s = shelfFor(*target);
    if (!s) {
        dropBox();
        return;
    }
    shelf = *s;
    task = Task::ToShelf;
}

void Stocker::carryToShelf() {
    Collectable* holding = carried();
    Shelf* s = shelf.get();
    if (!holding) {
        idle(lookSeconds);
        return;
    }
    if (!s || !s->Takes(*holding)) { // filled or changed on the way: another one
        task = Task::Idle;
        return;
    }
    const Vec3 spot = standingPointOf(*s);
    if (!walk->walkTo(spot)) return;
    walk->face(s->transform().position());
    const int items = holding->RemainingItems();
    s->Interact(*hands.get());
    waitSeconds = Shelf::kPlaceInterval * float(std::max(items, 1)) + kAfterPlacingSeconds;
    task = Task::Placing;
}

void Stocker::afterPlacing() {
    waitSeconds -= world().time().deltaTime;
    if (waitSeconds > 0.0f) return;
    Collectable* holding = carried();
    if (!holding) {
        idle(lookSeconds);
        return;
    }
    task = Task::Idle; // empty: to the bin; goods left (the shelf filled up): another shelf
    lookForWork();
}

void Stocker::goToBin() {
    DustBin* target = bin.get();
    Collectable* holding = carried();
    if (!holding || !target) {
        if (holding)
            dropBox();
        else
            idle(lookSeconds);
        return;
    }
    if (!walk->walkTo(target->transform().position()) && !near(target->transform())) return;
    walk->stand();
    target->Interact(*hands.get());
    if (!carried()) ++boxesEmptied;
    idle(lookSeconds);
}

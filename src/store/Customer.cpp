#include "store/Customer.h"

#include "market/Market.h"
#include "market/PriceJudgement.h"
#include "market/StoreRating.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/tween/Tweens.h"
#include "stock/Shelf.h"
#include "stock/ShelfPrice.h"
#include "store/CheckOutCounter.h"
#include "store/IKController.h"
#include "store/StoreManger.h"

#include <algorithm>

namespace {
// Where a shopper looks while at a shelf: its price tag, at eye level on the middle board.
Transform* lookPointOf(Shelf& shelf) {
    if (ShelfPrice* tag = shelf.shelfPrice.get()) return &tag->transform();
    return &shelf.transform();
}
} // namespace

float Customer::shoppingBoundSeconds() const {
    // Walk to the first shelf, at most maxItems pick steps each with its wait and a walk, and the
    // walk back out when it found nothing: every walk is cut at kWalkTimeoutSeconds.
    const int steps = std::max(maxItems, 2);
    return kWalkTimeoutSeconds + float(steps) * (kPickSeconds + kWalkTimeoutSeconds) + kWalkTimeoutSeconds;
}

// ---- Joining the store ---------------------------------------------------------------------------

void Customer::ActivateCustomer(StoreManger& registry) {
    storeManger = registry;
    targetShelf = ChooseShelf();
    Shelf* shelf = targetShelf.get();
    if (!shelf || !shelf->customerPosition) return;
    returnedToPool_ = false;
    placingStarted_ = false;
    leaving_ = false;
    worstRatio_ = 0.0f;
    refusedPrice_ = false;
    goodsTaken_ = 0;
    kindsTaken_.clear();
    queuedAt_ = -1.0;
    queueSeconds_ = 0.0f;
    gameObject().setActive(true);
    if (started_) walkTo(*shelf->customerPosition);
    targetPos = shelf->customerPosition;
}

Shelf* Customer::ChooseShelf() {
    StoreManger* registry = storeManger.get();
    if (!registry) return nullptr;
    Shelf* candidates[64];
    int count = 0;
    for (const Ref<Shelf>& ref : registry->shelves) {
        Shelf* shelf = ref.get();
        if (!shelf || shelf == targetShelf.get() || shelf->IsEmpty() || !shelf->customerPosition) continue;
        if (count < int(std::size(candidates))) candidates[count++] = shelf;
    }
    if (count == 0) return nullptr;
    return candidates[world().randomRange(0, count)];
}

void Customer::start() {
    if (!ikController) ikController = gameObject().getComponentInChildren<IKController>(true);
    if (!animator) animator = gameObject().getComponentInChildren<Animator>(true);
    if (!navAgent) navAgent = gameObject().getComponent<NavMeshAgent>();
    if (!audioSource) audioSource = gameObject().getComponent<AudioSource>();
    pickedItems.clear();
    pickedItems.reserve(size_t(std::max(maxItems, 2)));
    // The start point is a scene object of its own beside the customer, so it stays where the
    // customer first stood; the customer removes it when it is destroyed.
    GameObject& start = world().createObject(gameObject().name() + "StartPos", transform().parent());
    start.transform().setPositionAndRotation(transform().position(), transform().rotation());
    startPos = start.transform();
    started_ = true;
    if (Shelf* shelf = targetShelf.get(); shelf && shelf->customerPosition) {
        walkTo(*shelf->customerPosition);
        targetPos = shelf->customerPosition;
    }
}

// ---- Every frame -----------------------------------------------------------------------------------

void Customer::update() {
    if (thoughtSeconds > 0.0f) {
        thoughtSeconds -= world().time().deltaTime;
        if (thoughtSeconds <= 0.0f) {
            thoughtSeconds = 0.0f;
            thought.clear();
        }
    }
    NavMeshAgent* agent = navAgent.get();
    if (!agent) return;
    bool arrived = hasArrived();
    if (!arrived && !agent->isStopped) {
        walkSeconds_ += world().time().deltaTime;
        if (walkSeconds_ > kWalkTimeoutSeconds) {
            // Stuck (blocked by others or by the player): take it to where it was going, or,
            // when another customer stands there, let it count as arrived where it is.
            if (Transform* goal = targetPos.get(); goal && !spotTaken(goal->position()))
                agent->warp(goal->position());
            agent->resetPath();
            arrived = true;
        }
    }
    if (!arrived) {
        agent->isStopped = false;
        setWalking(true);
        return;
    }
    setWalking(false);
    agent->isStopped = true;
    if (!isItemPicked) {
        if (Transform* goal = targetPos.get()) snapTo(*goal);
        if (Shelf* shelf = targetShelf.get()) lookAt(lookPointOf(*shelf));
        pickRoutine_ = startRoutine(PickItems());
        isItemPicked = true;
    } else if (waitingInCheckOutQueue) {
        if (Transform* goal = targetPos.get()) snapTo(*goal);
        if (reachedCounter && !placingStarted_) {
            placingStarted_ = true;
            sayHello();
            placeRoutine_ = startRoutine(PlaceItemsOnCounter());
        }
    } else if (leaving_) {
        // The agent's own arrival counts too: a start point a little off the walkable mesh, or
        // crowded by customers coming in, is never reached within the stopping distance.
        ResetCustomer();
    }
}

bool Customer::hasArrived() const {
    const NavMeshAgent* agent = navAgent.get();
    return agent && !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance;
}

bool Customer::within(const Transform& point, float extra) const {
    const NavMeshAgent* agent = navAgent.get();
    const float reach = (agent ? agent->stoppingDistance : 0.0f) + extra;
    Vec3 d = point.position() - transform().position();
    d.y = 0.0f;
    return glm::dot(d, d) <= reach * reach;
}

void Customer::walkTo(Transform& point) {
    targetPos = point;
    walkSeconds_ = 0.0f;
    if (NavMeshAgent* agent = navAgent.get()) {
        agent->setDestination(point.position());
        agent->isStopped = false;
    }
}

void Customer::setWalking(bool walking) {
    Animator* body = animator.get();
    if (!body) return;
    if (body->getBool("isWalking") != walking || body->getBool("isIdle") == walking) {
        body->setBool("isWalking", walking);
        body->setBool("isIdle", !walking);
    }
}

// Puts the customer on its spot facing the way the spot faces. When another customer already
// stands there (two shoppers at one shelf), it keeps the place the crowd gave it and only turns.
void Customer::snapTo(const Transform& point) {
    const Vec3 spot = point.position();
    const Quat facing = point.rotation();
    if (transform().position() == spot && transform().rotation() == facing) return;
    if (spotTaken(spot)) {
        if (transform().rotation() != facing) transform().setRotation(facing);
        return;
    }
    transform().setPositionAndRotation(spot, facing);
}

bool Customer::spotTaken(Vec3 spot) const {
    const Transform* parent = transform().parent();
    if (!parent) return false;
    const float clearance = navAgent ? navAgent->radius * 2.0f : 0.6f;
    for (const Transform* other : parent->children()) {
        if (other == &transform() || !other->gameObject().activeSelf()) continue;
        Vec3 d = other->position() - spot;
        d.y = 0.0f;
        if (glm::dot(d, d) < clearance * clearance && other->gameObject().getComponent<Customer>())
            return true;
    }
    return false;
}

// ---- Shopping --------------------------------------------------------------------------------------

Routine Customer::PickItems() {
    // 1 to maxItems - 1, plus one: 2 to maxItems goods when the shelves do not run out.
    itemsToPick = world().randomRange(1, std::max(maxItems, 2));
    for (int step = 0; step <= itemsToPick; ++step) {
        co_await wait(kPickSeconds);
        Shelf* shelf = targetShelf.get();
        // Too dear: it says so and, as at an empty shelf, tries another stocked shelf or goes with
        // what it holds.
        const bool tooDear = shelf && !shelf->IsEmpty() && !acceptsPrice(*shelf);
        if (tooDear) think(kTooExpensiveThought);
        auto [item, canPickAnother] =
            shelf && !tooDear ? shelf->PickItem() : std::pair<GameObject*, bool>{nullptr, true};
        if (!item) {
            Shelf* next = ChooseShelf();
            targetShelf = next;
            if (!next) break;
            lookAt(lookPointOf(*next));
            co_await walkUntilNear(next->customerPosition);
            continue;
        }
        const bool bigItem = !canPickAnother;
        if (bigItem && !pickedItems.empty()) {
            // A big item is bought alone: it goes back where it stood and the customer pays for
            // what it holds.
            shelf->ReturnItem(item->transform());
            break;
        }
        takeItem(*item, *shelf);
        countTaken(shelf->itemInfo.ID);
        if (bigItem || step == itemsToPick) break;
        if (world().randomRange(0, 2) == 0) {
            targetShelf = ChooseShelf();
            if (!targetShelf) break;
        }
        lookAt(lookPointOf(*targetShelf));
        co_await walkUntilNear(targetShelf->customerPosition);
    }
    AddToCheckOutCounter();
}

Routine Customer::walkUntilNear(Ref<Transform> point) {
    if (!point) co_return;
    walkTo(*point);
    co_await nextFrame();
    co_await until([this, point] {
        const Transform* p = point.get();
        return !p || within(*p) || hasArrived();
    });
}

void Customer::takeItem(GameObject& item, Shelf& from) {
    item.transform().setParent(&transform(), true);
    if (Transform* carry = itemsPosition.get()) item.transform().setLocalPosition(carry->localPosition());
    item.setActive(false);
    pickedItems.push_back({item, from.itemInfo.price, from});
    ++goodsTaken_;
}

void Customer::countTaken(int32_t goodsId) {
    for (KindSold& kind : kindsTaken_)
        if (kind.goodsId == goodsId) {
            ++kind.count;
            return;
        }
    kindsTaken_.push_back({goodsId, 1});
}

bool Customer::acceptsPrice(const Shelf& shelf) {
    const float ratio = Market::ratioOf(shelf.itemInfo.ID, shelf.itemInfo.price);
    if (ratio <= 0.0f) return true; // goods without a market price
    worstRatio_ = std::max(worstRatio_, ratio);
    const float chance = PriceJudgement::takeChance(ratio, Market::limitOf(shelf.itemInfo.ID));
    // At or below the market nothing is drawn, so the visit runs exactly as it would without one.
    bool takes = chance >= 1.0f;
    if (!takes && chance > 0.0f) takes = world().randomRange(0.0f, 1.0f) < chance;
    if (!takes) refusedPrice_ = true;
    return takes;
}

void Customer::think(const char* text) {
    thought = text;
    thoughtSeconds = kThoughtSeconds;
}

void Customer::lookAt(Transform* point) {
    if (IKController* ik = ikController.get()) ik->lookObj = point;
}

// ---- The queue -------------------------------------------------------------------------------------

void Customer::AddToCheckOutCounter() {
    lookAt(nullptr);
    if (pickedItems.empty()) {
        MoveToStartPos();
        return;
    }
    if (waitingInCheckOutQueue) return;
    waitingInCheckOutQueue = true;
    queuedAt_ = world().time().time;
    if (CheckOutCounter* counter = updateCustomers.raise(*this, true)) checkOutCounter = *counter;
}

void Customer::MoveInQueue(Transform& position, bool readyToCheckOut) {
    if (reachedCounter) return;
    walkTo(position);
    reachedCounter = readyToCheckOut;
}

Routine Customer::PlaceItemsOnCounter() {
    if (itemsPlaced) co_return;
    co_await wait(kPlaceDelaySeconds);
    for (int k = int(pickedItems.size()) - 1; k >= 0; --k) {
        GameObject* item = pickedItems[size_t(k)].item.get();
        if (!item) continue;
        item->setActive(true);
        const CheckOutCounter* counter = checkOutCounter.get();
        const size_t spots = counter ? counter->itemsPositions.size() : 0;
        // More goods than spots (a counter set up for fewer than maxItems) share the last spot.
        if (const Transform* spot =
                spots ? counter->itemsPositions[std::min(size_t(k), spots - 1)].get() : nullptr) {
            world().system<Tweens>().move(item->transform(), spot->position(), kPlaceTweenSeconds);
            item->transform().setRotation(spot->rotation());
        }
        co_await wait(kPlaceIntervalSeconds);
    }
    itemsPlaced = true;
}

bool Customer::PayCash() {
    if (IKController* ik = ikController.get()) ik->rightHandObj = rightHandObject;
    const bool card = world().randomRange(0, 2) == 0;
    if (GameObject* shown = (card ? cardPayment : cashPayment).get()) shown->setActive(true);
    return !card;
}

void Customer::sayHello() {
    AudioSource* voice = audioSource.get();
    if (!voice || audioClips.empty()) return;
    voice->playOneShot(audioClips[size_t(world().randomRange(0, int(audioClips.size())))]);
}

// ---- Leaving ---------------------------------------------------------------------------------------

void Customer::MoveToStartPos() {
    if (GameObject* card = cardPayment.get()) card->setActive(false);
    if (GameObject* cash = cashPayment.get()) cash->setActive(false);
    if (!leaveRoutine_ || !world().routines().isRunning(leaveRoutine_)) {
        leavePending_ = true;
        leaveRoutine_ = startRoutine(DelayUpdateCustomer());
    }
    if (CheckOutCounter* counter = checkOutCounter.get()) counter->payingCash = false;
    if (Transform* start = startPos.get()) walkTo(*start);
    if (queuedAt_ >= 0.0) {
        queueSeconds_ = float(world().time().time - queuedAt_);
        queuedAt_ = -1.0;
    }
    leaving_ = true;
    waitingInCheckOutQueue = false;
    if (IKController* ik = ikController.get()) ik->rightHandObj.reset();
}

Routine Customer::DelayUpdateCustomer() {
    co_await wait(kLeaveQueueSeconds);
    leaveQueue();
}

void Customer::leaveQueue() {
    leavePending_ = false;
    if (CheckOutCounter* counter = updateCustomers.raise(*this, false)) checkOutCounter = *counter;
}

// ---- Back to the pool ------------------------------------------------------------------------------

void Customer::ResetCustomer() {
    giveBackGoods();
    if (gameObject().activeSelf()) {
        gameObject().setActive(false); // onDisable finishes the return
        return;
    }
    returnToPool();
}

void Customer::onDisable() {
    returnToPool();
}

void Customer::onDestroy() {
    if (Transform* start = startPos.get()) world().destroy(start->gameObject());
}

void Customer::discard() {
    giveBackGoods();
    returnedToPool_ = true;
    leavePending_ = false;
}

void Customer::returnToPool() {
    if (returnedToPool_) return;
    returnedToPool_ = true;
    // Its routines stop with the object: a queue leave that was still waiting happens now, so
    // the counter never keeps a customer that has gone.
    if (leavePending_) leaveQueue();
    StoreRating::recordVisit({worstRatio_, refusedPrice_, goodsTaken_, queueSeconds_});
    // A customer leaves holding goods only once it has paid for them.
    for (const KindSold& kind : kindsTaken_)
        DayHistory::recordSold(kind.goodsId, kind.count);
    kindsTaken_.clear();
    for (const PickedItem& picked : pickedItems)
        if (GameObject* item = picked.item.get(); item && item->transform().isChildOf(transform()))
            world().destroy(*item);
    // Goods still held here (the scene is going): their shelves keep them counted in the save.
    pickedItems.clear();
    billedFrom_.clear();
    isItemPicked = false;
    waitingInCheckOutQueue = false;
    reachedCounter = false;
    itemsPlaced = false;
    leaving_ = false;
    placingStarted_ = false;
    thought.clear();
    thoughtSeconds = 0.0f;
    lookAt(nullptr);
    if (IKController* ik = ikController.get()) ik->rightHandObj.reset();
    if (GameObject* card = cardPayment.get()) card->setActive(false);
    if (GameObject* cash = cashPayment.get()) cash->setActive(false);
    customerDeActivated.raise();
}

bool Customer::priceOf(const GameObject& item, Money& price) const {
    for (const PickedItem& picked : pickedItems)
        if (picked.item.get() == &item) {
            price = picked.cost();
            return true;
        }
    return false;
}

bool Customer::removePicked(const GameObject& item, Money* price) {
    for (auto it = pickedItems.begin(); it != pickedItems.end(); ++it)
        if (it->item.get() == &item) {
            if (price) *price = it->cost();
            billedFrom_.push_back(it->shelf);
            pickedItems.erase(it);
            return true;
        }
    return false;
}

void Customer::goodsPaidFor() {
    for (const Ref<Shelf>& from : billedFrom_)
        if (Shelf* shelf = from.get()) shelf->GoodsSold(1);
    billedFrom_.clear();
}

void Customer::giveBackGoods() {
    for (const PickedItem& picked : pickedItems) {
        if (GameObject* item = picked.item.get(); item && item->transform().isChildOf(transform()))
            world().destroy(*item);
        billedFrom_.push_back(picked.shelf);
    }
    pickedItems.clear();
    for (const Ref<Shelf>& from : billedFrom_)
        if (Shelf* shelf = from.get()) shelf->GoodsReturned(1);
    billedFrom_.clear();
}

// Customer.h — a shopper from the spawner's pool: walks to a stocked shelf, takes a few goods at
// the price of the moment (possibly from several shelves), queues at the checkout counter, lays
// its goods on the counter, shows cash or a card once everything is billed, walks back out and
// returns to the pool.
//
// Its goods stay the shelves' until they are paid for: the payment takes them off their shelves'
// saves, and a customer sent away without paying (the day's end, a bill that cannot be paid) gives
// them back to the shelves they came from.
//
// No wait of a visit lasts for ever: every walk ends at arrival or after kWalkTimeoutSeconds (the
// customer is then taken to be where it was going), so a visit that the player does not hold up
// ends within shoppingBoundSeconds() of the customer being let in. The one open-ended wait is
// the queue, which lasts as long as the player takes to bill; the day reset ends it.
#pragma once
#include "core/Money.h"
#include "market/DayHistory.h"
#include "platform/Component.h"
#include "platform/WorldEvent.h"
#include "platform/audio/AudioClip.h"

#include <string>
#include <vector>

class Animator;
class AudioSource;
class CheckOutCounter;
class IKController;
class NavMeshAgent;
class Shelf;
class StoreManger;

// One taken item, the shelf it came from and the shelf price at the moment it was taken.
struct PickedItem {
    Ref<GameObject> item;
    float price = 0.0f; // as the shelf's price field holds it
    Ref<Shelf> shelf;
    // The price to the cent; zero for a price that is no amount.
    Money cost() const { return Money::fromDollars(price).value_or(Money()); }
    FIELDS(PickedItem, item, price, shelf)
};

class Customer : public Component {
public:
    // Joining (true) or leaving (false) the checkout queue; the counter answers with itself.
    static inline WorldEvent<CheckOutCounter*(Customer& customer, bool addCustomer)> updateCustomers;
    // Raised once each time a customer returns to the pool.
    static inline WorldEvent<void()> customerDeActivated;

    // Settings (from the scene)
    int maxItems = 5;                // most goods one visit takes (at least 2)
    Ref<GameObject> cashPayment;     // banknote shown in the hand while paying
    Ref<GameObject> cardPayment;     // card shown in the hand while paying
    Ref<Transform> itemsPosition;    // carry point; a taken item gets its local position
    Ref<Transform> rightHandObject;  // right-hand target while paying
    std::vector<ClipRef> audioClips; // voice clips; one is said on reaching the counter
    Ref<NavMeshAgent> navAgent;      // its stoppingDistance is the arrival threshold everywhere
    Ref<Animator> animator;          // flags "isWalking" and "isIdle"
    Ref<IKController> ikController;  // hand and gaze targets
    Ref<AudioSource> audioSource;    // plays the voice clips

    // State
    Ref<StoreManger> storeManger;        // the registry that let it in
    Ref<Shelf> targetShelf;              // the shelf it is shopping at
    std::vector<PickedItem> pickedItems; // goods taken, in the order taken
    Ref<Transform> startPos;             // where it stood when it first ran; every visit leaves there
    Ref<CheckOutCounter> checkOutCounter;
    bool isItemPicked = false;           // has started shopping (arrived at its first shelf)
    bool waitingInCheckOutQueue = false; // joined the queue and not yet left it
    bool reachedCounter = false;         // has the front position of the queue
    bool itemsPlaced = false;            // all its goods lie on the counter
    Ref<Transform> targetPos;            // where it is walking to
    int32_t itemsToPick = 0;             // goods planned this visit, less one
    std::string thought;                 // shown over the head while thoughtSeconds last; empty: none
    float thoughtSeconds = 0.0f;         // seconds the thought still shows

    static constexpr float kPickSeconds = 1.0f;          // before each pick step
    static constexpr float kPlaceDelaySeconds = 1.0f;    // at the front, before the first item is laid down
    static constexpr float kPlaceIntervalSeconds = 0.1f; // between two items laid down
    static constexpr float kPlaceTweenSeconds = 0.25f;   // one item's move to its counter spot
    static constexpr float kLeaveQueueSeconds = 1.0f;    // from starting to leave to leaving the queue list
    static constexpr float kWalkTimeoutSeconds = 45.0f;  // longest walk before it counts as arrived
    static constexpr float kThoughtSeconds = 2.5f;       // how long a thought shows
    static constexpr const char* kTooExpensiveThought = "Too expensive!";
    // Longest time from being let in to having joined the queue or returned to the pool, when
    // nothing but the customer's own waits and walks takes time.
    float shoppingBoundSeconds() const;

    // Called by the spawner: choose a shelf and start walking; afterwards the object is active
    // exactly when a stocked shelf was found.
    void ActivateCustomer(StoreManger& storeManger);
    // A stocked shelf of the registry other than the current one, chosen at random; null if none.
    Shelf* ChooseShelf();
    Routine PickItems();
    // Goes to the queue, or leaves at once holding nothing.
    void AddToCheckOutCounter();
    // Called by the counter's queue routine; ignored once the customer has the front position.
    void MoveInQueue(Transform& targetPos, bool readyToCheckOut);
    Routine PlaceItemsOnCounter();
    // Called by the counter once everything is billed: shows cash (true) or a card (false).
    bool PayCash();
    // Leaves the store (after the payment, or holding nothing).
    void MoveToStartPos();
    Routine DelayUpdateCustomer();
    // Returns to the pool.
    void ResetCustomer();

    // Taken out of the pool for good (the day reset): its return is not reported.
    void discard();

    // The price of one taken item; false when the object is not among pickedItems.
    bool priceOf(const GameObject& item, Money& price) const;
    // Takes an item out of pickedItems (billed); false when it is not there.
    bool removePicked(const GameObject& item, Money* price = nullptr);
    // Everything billed this visit was paid for.
    void goodsPaidFor();
    // Goods held, laid on the counter or billed and not paid for go back to their shelves.
    void giveBackGoods();

    FIELDS(Customer, maxItems, cashPayment, cardPayment, itemsPosition, rightHandObject, navAgent, animator,
           ikController, audioSource, storeManger, targetShelf, pickedItems, startPos, checkOutCounter,
           isItemPicked, waitingInCheckOutQueue, reachedCounter, itemsPlaced, targetPos, itemsToPick, thought,
           thoughtSeconds)
    BINDABLE(Customer, AddToCheckOutCounter, MoveToStartPos, ResetCustomer, PayCash)

protected:
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void walkTo(Transform& point);
    void setWalking(bool walking);
    bool hasArrived() const;
    bool within(const Transform& point, float extra = 0.0f) const;
    void snapTo(const Transform& point);
    bool spotTaken(Vec3 spot) const; // another customer of the pool stands there
    Routine walkUntilNear(Ref<Transform> point);
    void takeItem(GameObject& item, Shelf& from);
    // Asks the market whether the shelf's price is worth paying for one more item.
    bool acceptsPrice(const Shelf& shelf);
    void countTaken(int32_t goodsId);
    void think(const char* text);
    void lookAt(Transform* point);
    void sayHello();
    void leaveQueue();
    void returnToPool();

    bool started_ = false;               // start() ran: the start point is known
    bool returnedToPool_ = true;         // the pool's notice for this visit was raised
    bool placingStarted_ = false;        // PlaceItemsOnCounter was started this visit
    bool leaving_ = false;               // walking back to the start point
    bool leavePending_ = false;          // DelayUpdateCustomer has not yet left the queue list
    float walkSeconds_ = 0.0f;           // time on the current walk
    std::vector<Ref<Shelf>> billedFrom_; // the shelf of each item billed and not yet paid for
    RoutineHandle pickRoutine_, placeRoutine_, leaveRoutine_;
    // What this visit met, told to the store's rating when it returns to the pool.
    float worstRatio_ = 0.0f;
    bool refusedPrice_ = false;
    int32_t goodsTaken_ = 0;
    std::vector<KindSold> kindsTaken_; // goods taken by kind, told to the day's figures once paid
    double queuedAt_ = -1.0;           // world time it joined the queue; negative: not queued
    float queueSeconds_ = 0.0f;
};

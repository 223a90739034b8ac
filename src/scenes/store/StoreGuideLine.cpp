// The store's guidance line: the steps of the whole game in the store, from buying it to serving
// the customers of each day, in the order the line checks them. The first that holds is the next
// step. The lines are the ones each part of the game shows at its own moment; a step that no part
// names (the ride of each day, the price tag) has a line of its own.
#include "cleaning/Basket.h"
#include "cleaning/BroomCleaning.h"
#include "cleaning/Lever.h"
#include "commerce/ManageDelivery.h"
#include "core/GlobalFlags.h"
#include "core/GuideLine.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "core/SavedKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "scenes/StoreScene.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"
#include "stock/ShelfPrice.h"
#include "stock/StoreAccess.h"
#include "store/CheckOutCounter.h"
#include "store/Customer.h"
#include "vehicle/Enter.h"
#include "vehicle/ExitCar.h"

#include <algorithm>
#include <cmath>

using StoreLayout::kDepth;
using StoreLayout::kWidth;

namespace {

// What the line needs to know of the day that no part keeps: whether this day began by the car
// (the next-day transition puts the player there) and is not yet back in the store, and which
// shelves had their tag used since the scene was loaded.
class StoreGuideState : public Component {
public:
    Ref<Interactor> player;
    Ref<ExitCar> exit;
    bool rideOfTheDay = false;             // the day began by the car; the player has not reached the store
    std::vector<Ref<Shelf>> pricedShelves; // shelves whose tag was used

    bool inside() const {
        const Interactor* p = player.get();
        if (!p) return false;
        const Vec3 at = p->transform().position();
        return std::abs(at.x) < kWidth * 0.5f - 0.2f && at.z > 0.4f && at.z < kDepth;
    }
    bool priced(const Shelf& shelf) const {
        return shelf.itemProfit != 0.0f ||
               std::any_of(pricedShelves.begin(), pricedShelves.end(),
                           [&](const Ref<Shelf>& s) { return s.get() == &shelf; });
    }

    FIELDS(StoreGuideState, player, exit, rideOfTheDay, pricedShelves)

protected:
    void onEnable() override {
        dayToken_ = TimeManagerShared::startNextDay.subscribe([this] { rideOfTheDay = true; });
        tagToken_ = ShelfPrice::changePrice.subscribe(
            [this](ShelfPrice& tag, const std::string&, std::shared_ptr<Texture2D>, float, float) {
                if (Shelf* shelf = tag.shelf.get(); shelf && !priced(*shelf))
                    pricedShelves.emplace_back(*shelf);
            });
    }
    void onDisable() override {
        TimeManagerShared::startNextDay.unsubscribe(dayToken_);
        ShelfPrice::changePrice.unsubscribe(tagToken_);
    }
    void update() override {
        if (rideOfTheDay && inside()) rideOfTheDay = false;
    }

private:
    EventToken dayToken_ = 0, tagToken_ = 0;
};

// Keeps the stocking step's arrow over a shelf that takes the carried box (one with the same goods
// first), and out of sight while none can: the line says so then.
class ShelfArrow : public Component {
public:
    Ref<Interactor> player;
    Ref<Transform> arrow;
    std::vector<Ref<Shelf>> shelves;
    Vec3 restPosition{0.0f}; // over the shelf the first box of a new game goes on
    float height = 1.9f;     // metres above a shelf's foot

    FIELDS(ShelfArrow, player, arrow, shelves, restPosition, height)

protected:
    void lateUpdate() override {
        Transform* a = arrow.get();
        const Interactor* p = player.get();
        if (!a || !p) return;
        const Collectable* box = dynamic_cast<const Collectable*>(p->collectedItem.get());
        Vec3 at = restPosition;
        bool shown = true;
        if (box && !box->ISEmpty()) {
            const Shelf* best = nullptr;
            for (const Ref<Shelf>& ref : shelves) {
                const Shelf* shelf = ref.get();
                if (!shelf || !shelf->gameObject().activeInHierarchy() || !shelf->Takes(*box)) continue;
                if (!best || (!shelf->IsEmpty() && best->IsEmpty())) best = shelf;
            }
            shown = best != nullptr;
            if (best) at = best->transform().position() + Vec3(0.0f, height, 0.0f);
        }
        if (a->position() != at) a->setPosition(at);
        const Vec3 scale(shown ? 1.0f : 0.0f);
        if (a->localScale() != scale) a->setLocalScale(scale);
    }
};

bool shown(World& world, const char* path) {
    const GameObject* o = world.find(path);
    return o && o->activeInHierarchy();
}

} // namespace

void buildStoreGuideLine(StoreContext& ctx) {
    World& world = ctx.world;
    GameObject& holder = world.createObject("GuideLine");
    StoreGuideState& state = holder.addComponent<StoreGuideState>();
    state.player = *ctx.interactor;
    ExitCar* exitBay = world.findFirst<ExitCar>(true);
    if (exitBay) state.exit = *exitBay;
    GuideLine& guide = holder.addComponent<GuideLine>();
    guide.promptUI = *ctx.hud.prompt;

    // Weak handles: a step of something the scene no longer has never holds.
    Ref<Interactor> player = *ctx.interactor;
    Ref<StoreGuideState> day = state;
    Ref<Lever> lever;
    Ref<Basket> basket;
    Ref<BroomCleaning> broom;
    if (Lever* l = world.findFirst<Lever>(true)) lever = *l;
    if (Basket* b = world.findFirst<Basket>(true)) basket = *b;
    if (BroomCleaning* b = world.findFirst<BroomCleaning>(true)) broom = *b;
    Ref<Enter> car;
    if (ctx.car)
        if (Enter* e = ctx.car->gameObject().getComponent<Enter>()) car = *e;
    Ref<ExitCar> exit = state.exit;
    Ref<ManageDelivery> delivery;
    if (ctx.delivery) delivery = *ctx.delivery;
    Ref<CheckOutCounter> counter;
    if (ctx.counter)
        if (CheckOutCounter* c = ctx.counter->getComponent<CheckOutCounter>()) counter = *c;
    std::vector<Ref<Shelf>> shelves;
    for (Shelf* s : world.findAll<Shelf>())
        shelves.emplace_back(*s);
    World* w = &world;

    if (GameObject* shelfArrow = world.find("GuidanceArrows/Arrow4")) {
        ShelfArrow& follow = holder.addComponent<ShelfArrow>();
        follow.player = *ctx.interactor;
        follow.arrow = shelfArrow->transform();
        follow.shelves = shelves;
        follow.restPosition = shelfArrow->transform().position();
    }

    auto flag = [w](const char* key) { return w->system<Prefs>().getInt(key, 0) != 0; };
    auto carried = [player]() -> Collectable* {
        const Interactor* p = player.get();
        return p ? dynamic_cast<Collectable*>(p->collectedItem.get()) : nullptr;
    };
    auto holding = [counter] {
        const CheckOutCounter* c = counter.get();
        return c && c->isEquiped;
    };

    guide.steps = {
        // The store for sale, then the dirty store, each step by what is done of it.
        {"buyStore", "Go To Dealer And Purchase Store.", [flag] { return !flag(SavedKeys::StorePurchased); }},
        {"cleaned", "Go To Checkout Counter And Open Laptop.",
         [flag, broom] {
             const BroomCleaning* b = broom.get();
             return !flag(SavedKeys::StoreCleaned) && b &&
                    int(b->names.size()) >= BroomCleaning::kStainsToClean;
         }},
        {"sweep", "Clean All The Stains From The Floor.",
         [flag, broom, player] {
             const Interactor* p = player.get();
             return !flag(SavedKeys::StoreCleaned) && p && broom.get() &&
                    p->broomCleaning.get() == broom.get();
         }},
        // The basket goes when the last piece of trash is in it, and the floor's stage comes.
        {"broom", "Pick Up Broom.",
         [flag, w] { return !flag(SavedKeys::StoreCleaned) && shown(*w, "Store/DirtyStage/CleaningTask"); }},
        {"trash", "Collect Trash From Store.",
         [flag, basket, player] {
             const Interactor* p = player.get();
             return !flag(SavedKeys::StoreCleaned) && p && basket.get() && p->basket.get() == basket.get();
         }},
        {"basket", "Grab A Basket.",
         [flag, lever] {
             const Lever* l = lever.get();
             return !flag(SavedKeys::StoreCleaned) && l && l->isOn;
         }},
        {"lightsInside", "Turn On Lights.",
         [flag, day] { return !flag(SavedKeys::StoreCleaned) && day->inside(); }},
        {"toStore", "Go To Store & Turn On Lights.", [flag] { return !flag(SavedKeys::StoreCleaned); }},

        // At the counter with a customer in front.
        {"giveChange", "Give Change To The Customer.", [w] { return shown(*w, storepath::kChangePanel); }},
        {"enterAmount", "Enter Amount On Machine.", [w] { return shown(*w, storepath::kCardPanel); }},
        {"bill", "Tap On Items To Bill.",
         [holding, counter] {
             const CheckOutCounter* c = counter.get();
             if (!holding() || c->customers.empty()) return false;
             const Customer* front = c->customers.front().get();
             return front && front->itemsPlaced && !front->pickedItems.empty();
         }},
        {"dayOver", "Deal Customers Inside Store & End Day.", [] { return TimeManagerShared::dayEnd; }},

        // The ride of each later day: into the car, to the bay, through the doors.
        {"drive", "Drive To The Yellow Bay By The Store.",
         [car] {
             const Enter* e = car.get();
             return e && e->isRidden();
         }},
        {"getInCar", "Get In Your Car Down The Street.",
         [day, exit] {
             const ExitCar* x = exit.get();
             return day->rideOfTheDay && x && !x->isExit;
         }},
        {"walkIn", "Walk into the store.", [day] { return day->rideOfTheDay; }},

        // Stocking: what is in the hands first, then the laptop, the drop-off and the tags.
        {"noShelf", "No Free Shelf For These Goods: Each Shelf Of Their Kind Holds Others.",
         [carried, shelves] {
             const Collectable* box = carried();
             return box && !box->ISEmpty() &&
                    std::none_of(shelves.begin(), shelves.end(), [&](const Ref<Shelf>& s) {
                        const Shelf* shelf = s.get();
                        return shelf && shelf->gameObject().activeInHierarchy() && shelf->Takes(*box);
                    });
         }},
        {"shelveBox", "Items Are Deliverd Outside Store, Pick And Place Items On Shelf.",
         [carried] {
             const Collectable* box = carried();
             return box && !box->ISEmpty();
         }},
        {"binBox", "Dump The Empty Box In Bin.", [carried] { return carried() != nullptr; }},
        {"wait", "Wait For Customers To Arrive And Tap On Items To Bill.",
         [holding] { return holding() && Store::GetStoreStatus(); }},
        {"laptop", "Buy Items For Store Using Laptop.", [] { return OnlineStoreManagerShared::isOnline; }},
        {"collectBox", "Items Are Deliverd Outside Store, Pick And Place Items On Shelf.",
         [delivery] {
             const ManageDelivery* d = delivery.get();
             return d && d->looseBox();
         }},
        {"delivery", "You Can Use Coins For Instant Delivery.",
         [delivery] {
             const ManageDelivery* d = delivery.get();
             return d && (!d->productID.empty() || d->isDelivering);
         }},
        {"price", kPriceStepLine,
         [shelves, day] {
             return std::any_of(shelves.begin(), shelves.end(), [&](const Ref<Shelf>& s) {
                 const Shelf* shelf = s.get();
                 return shelf && !shelf->IsEmpty() && !day->priced(*shelf);
             });
         }},
        {"order", "Head To The Laptop On The Checkout Counter.", [] { return Store::IsStoreEmpty(); }},
        {"open", "Go Outside And Open Store.", [] { return !Store::GetStoreStatus(); }},
        {"serve", "Go To Check Counter And Deal Customers.",
         [counter] {
             const CheckOutCounter* c = counter.get();
             return c && c->customersInQueue > 0;
         }},
        {"hold", "Go To Check Counter And Hold Counter.", {}},
    };
}

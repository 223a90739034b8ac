#include "store/CustomerManger.h"

#include "core/GlobalFlags.h"
#include "market/StoreRating.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "store/CheckOutCounter.h"
#include "store/Customer.h"
#include "store/CustomerReset.h"
#include "store/StoreManger.h"

void CustomerManger::start() {
    CustomerReset::customerManger = *this;
    customers.clear();
    customers.reserve(size_t(std::max(maxCustomers, 0)));
    IntializeCustomers();
    startSpawning();
}

void CustomerManger::onEnable() {
    openToken_ = StoreManger::storeOpened.subscribe(
        [this](bool isOpened, StoreManger& registry) { StoreOpened(isOpened, registry); });
    leftToken_ = Customer::customerDeActivated.subscribe([this] { CustomerDeActivate(); });
}

// Both handlers capture this, so they must not outlive the enabled state.
void CustomerManger::onDisable() {
    StoreManger::storeOpened.unsubscribe(openToken_);
    Customer::customerDeActivated.unsubscribe(leftToken_);
}

void CustomerManger::StoreOpened(bool isOpened, StoreManger& registry) {
    isStoreOpen = isOpened;
    storeManger = registry;
}

void CustomerManger::CustomerDeActivate() {
    --activeCustomers;
}

Customer* CustomerManger::GetCustomer() {
    for (const Ref<Customer>& ref : customers)
        if (Customer* c = ref.get(); c && !c->gameObject().activeSelf()) return c;
    return nullptr;
}

// Appends to the pool without clearing it, so callers empty customers first. Unset templates are
// filtered out, so the random pick always lands on an existing object. A clone without a Customer
// is logged and not pooled, leaving the pool smaller than maxCustomers.
void CustomerManger::IntializeCustomers() {
    std::vector<GameObject*> templates;
    for (const Ref<GameObject>& t : customerTemplates)
        if (GameObject* o = t.get()) templates.push_back(o);
    if (templates.empty()) {
        if (maxCustomers > 0) Log::error("The customer spawner has no customer templates");
        return;
    }
    for (int i = 0; i < maxCustomers; ++i) {
        GameObject& chosen = *templates[size_t(world().randomRange(0, int(templates.size())))];
        GameObject& clone = world().instantiate(chosen, &transform());
        clone.setName(chosen.name() + std::to_string(i));
        // GetCustomer hands out only inactive objects, so a clone left active would never be
        // picked.
        clone.setActive(false);
        if (Customer* customer = clone.getComponent<Customer>())
            customers.emplace_back(*customer);
        else
            Log::error("The customer template '" + chosen.name() + "' has no Customer");
    }
}

// False until a registry is known, which also makes dereferencing storeManger in ManageCustomers
// valid.
bool CustomerManger::canLetIn() const {
    const StoreManger* registry = storeManger.get();
    return isStoreOpen && registry && !registry->IsStoreEmpty();
}

Routine CustomerManger::ManageCustomers() {
    // Both pauses are taken from the fields once, when the routine starts; the rating of the
    // moment scales the one between customers.
    const float refresh = refreshTime;
    const float between = delayBetweenCustomers;
    const float fastest = fastestFootfall, slowest = slowestFootfall;
    for (;;) {
        if (!canLetIn()) {
            co_await wait(refresh);
            continue;
        }
        for (int attempt = 0; attempt < maxCustomers; ++attempt) {
            if (TimeManagerShared::dayEnd) break;
            if (!canLetIn() || activeCustomers >= maxCustomers) continue;
            if (Customer* customer = GetCustomer()) {
                if (!customerSpawnPoints.empty()) {
                    const int index = world().randomRange(0, int(customerSpawnPoints.size()));
                    if (const Transform* point = customerSpawnPoints[size_t(index)].get())
                        customer->transform().setPositionAndRotation(point->position(), point->rotation());
                }
                customer->ActivateCustomer(*storeManger);
                if (customer->gameObject().activeSelf()) ++activeCustomers;
            }
            co_await wait(StoreRating::footfallDelay(between, StoreRating::rating(), fastest, slowest));
        }
        co_await wait(refresh);
    }
}

void CustomerManger::ResetCustomers() {
    // The queue is emptied while its customers still exist; the search ends at the first counter
    // found.
    for (const Ref<Customer>& ref : customers)
        if (const Customer* c = ref.get())
            if (CheckOutCounter* counter = c->checkOutCounter.get()) {
                counter->EmptyQueue();
                break;
            }
    for (auto it = customers.rbegin(); it != customers.rend(); ++it)
        if (Customer* c = it->get()) {
            c->discard();
            world().destroy(c->gameObject());
        }
    customers.clear();
    // Zeroed after the teardown, which overrides any decrements made by customers leaving during
    // it.
    activeCustomers = 0;
    IntializeCustomers();
    startSpawning();
}

// Stops the previous routine first, so two never fill the same pool.
void CustomerManger::startSpawning() {
    if (spawnRoutine_) stopRoutine(spawnRoutine_);
    spawnRoutine_ = startRoutine(ManageCustomers());
}

bool CustomerManger::spawning() const {
    return spawnRoutine_ && world().routines().isRunning(spawnRoutine_);
}

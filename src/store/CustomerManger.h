// CustomerManger.h — the store's customer spawner: a fixed pool of customers built once (and
// again each new day), let into the store one at a time while it is open, stocked and the day
// has not ended.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

#include <vector>

class Customer;
class StoreManger;

class CustomerManger : public Component {
public:
    // Settings (from the scene)
    int maxCustomers = 8;                            // pool size, and most customers active at once
    std::vector<Ref<GameObject>> customerTemplates;  // each pool slot clones one, chosen at random
    std::vector<Ref<Transform>> customerSpawnPoints; // where an activated customer is placed
    float refreshTime = 5.0f;           // seconds: pause while closed or empty, and after each pass
    float delayBetweenCustomers = 2.0f; // seconds: pause after each attempt that could let one in
    // The store's rating scales that pause: x1 at 3 stars, down to x fastestFootfall at 5 and up
    // to x slowestFootfall at 0.
    float fastestFootfall = 0.5f;
    float slowestFootfall = 2.0f;

    // State
    bool isStoreOpen = false;             // last open state relayed by the registry
    std::vector<Ref<Customer>> customers; // the pool, in creation order
    Ref<StoreManger> storeManger;         // the registry that relayed it
    int32_t activeCustomers = 0;          // pooled customers in the store now

    void StoreOpened(bool isOpened, StoreManger& storeManger);
    void CustomerDeActivate();
    // The first pooled customer whose object is inactive, or null.
    Customer* GetCustomer();
    void IntializeCustomers();
    Routine ManageCustomers();
    void ResetCustomers();

    bool spawning() const; // the spawning routine runs

    FIELDS(CustomerManger, maxCustomers, customerTemplates, customerSpawnPoints, refreshTime,
           delayBetweenCustomers, fastestFootfall, slowestFootfall, isStoreOpen, customers, storeManger,
           activeCustomers)
    BINDABLE(CustomerManger, ResetCustomers)

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    bool canLetIn() const;
    void startSpawning();

    EventToken openToken_ = 0, leftToken_ = 0;
    RoutineHandle spawnRoutine_;
};

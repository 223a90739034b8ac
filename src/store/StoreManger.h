// StoreManger.h — the store's registry: its shelves and the templates of every kind of stock box.
// Relays the sign's open state to the customer spawner.
#pragma once
#include "platform/WorldEvent.h"
#include "stock/StoreAccess.h"

#include <vector>

class Shelf;

class StoreManger : public StoreRegistry {
public:
    static inline WorldEvent<void(bool isOpened, StoreManger& storeManager)> storeOpened;

    bool iSOpen = false;                        // last open state received from the sign
    std::vector<Ref<Collectable>> boxTemplates; // every kind of stock, in the laptop shop's order
    std::vector<Ref<Shelf>> shelves;            // the shelves below the registry, found when it first runs

    void OpenStore(bool isOpen);
    bool IsStoreEmpty() const override;
    Collectable* GetCollectable(int ID) const override;
    Collectable* GetCollectableByIndex(int index) const override;
    int templateCount() const override { return int(boxTemplates.size()); }

    FIELDS(StoreManger, iSOpen, boxTemplates, shelves)
    BINDABLE(StoreManger, OpenStore)

protected:
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    EventToken statusToken_ = 0;
};

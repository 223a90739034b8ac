#include "stock/StoreAccess.h"

#include "platform/Log.h"

Ref<StoreRegistry> Store::registry;

bool Store::GetStoreStatus() {
    const StoreRegistry* r = registry.get();
    return r && r->storeIsOpen();
}

bool Store::IsStoreEmpty() {
    const StoreRegistry* r = registry.get();
    return !r || r->storeIsEmpty();
}

void Store::CloseStore() {
    if (StoreRegistry* r = registry.get()) r->closeStore();
}

void Store::CloseDoor() {
    if (StoreRegistry* r = registry.get()) r->closeDoor();
}

Collectable* Items::GetCollectable(int ID) {
    const StoreRegistry* r = Store::registry.get();
    return r ? r->templateById(ID) : nullptr;
}

Collectable* Items::GetCollectableByIndex(int index) {
    const StoreRegistry* r = Store::registry.get();
    if (!r) {
        Log::error("Items.GetCollectableByIndex needs the store registry");
        return nullptr;
    }
    return r->templateAt(index);
}

int Items::GetItemCount() {
    const StoreRegistry* r = Store::registry.get();
    if (!r) {
        Log::error("Items.GetItemCount needs the store registry");
        return 0;
    }
    return r->templateCount();
}

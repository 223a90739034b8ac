/*
 * Forwards the store's static calls to the components held in the Refs below, looking each up per
 * call so that a destroyed or unset one gives the neutral answer.
 */
#include "stock/StoreAccess.h"

#include "platform/Log.h"

Ref<StoreDoors> Store::doors;
Ref<StoreSign> Store::storeStatus;
// Two separate Refs: Store and Items each need theirs set.
Ref<StoreRegistry> Store::storeManger;
Ref<StoreRegistry> Items::storeManger;

bool Store::GetStoreStatus() {
    const StoreSign* sign = storeStatus.get();
    return sign && sign->showsOpenFace();
}

bool Store::IsStoreEmpty() {
    const StoreRegistry* r = storeManger.get();
    return !r || r->IsStoreEmpty();
}

void Store::CloseStore() {
    if (StoreSign* sign = storeStatus.get()) sign->CloseStore();
}

void Store::CloseDoor() {
    if (StoreDoors* d = doors.get()) d->CloseDoor();
}

// The registry must be set before shelves load: with null here Shelf::LoadData() places no goods
// and only keeps their records.
Collectable* Items::GetCollectable(int ID) {
    const StoreRegistry* r = storeManger.get();
    return r ? r->GetCollectable(ID) : nullptr;
}

Collectable* Items::GetCollectableByIndex(int index) {
    const StoreRegistry* r = storeManger.get();
    if (!r) {
        Log::error("Items.GetCollectableByIndex needs the store registry");
        return nullptr;
    }
    return r->GetCollectableByIndex(index);
}

int Items::GetItemCount() {
    const StoreRegistry* r = storeManger.get();
    if (!r) {
        Log::error("Items.GetItemCount needs the store registry");
        return 0;
    }
    return r->templateCount();
}

#include "stock/StoreAccess.h"

#include "platform/Log.h"
#include "platform/Registered.h"

namespace {
StoreRegistry* registry() {
    return Registered<StoreRegistry>::current();
}
} // namespace

bool Store::GetStoreStatus() {
    const StoreSign* sign = Registered<StoreSign>::current();
    return sign && sign->showsOpenFace();
}

bool Store::IsStoreEmpty() {
    const StoreRegistry* r = registry();
    return !r || r->IsStoreEmpty();
}

void Store::CloseStore() {
    if (StoreSign* sign = Registered<StoreSign>::current()) sign->CloseStore();
}

void Store::CloseDoor() {
    if (StoreDoors* d = Registered<StoreDoors>::current()) d->CloseDoor();
}

Collectable* Items::GetCollectable(int ID) {
    const StoreRegistry* r = registry();
    return r ? r->GetCollectable(ID) : nullptr;
}

Collectable* Items::GetCollectableByIndex(int index) {
    const StoreRegistry* r = registry();
    if (!r) {
        Log::error("Items.GetCollectableByIndex needs the store registry");
        return nullptr;
    }
    return r->GetCollectableByIndex(index);
}

int Items::GetItemCount() {
    const StoreRegistry* r = registry();
    if (!r) {
        Log::error("Items.GetItemCount needs the store registry");
        return 0;
    }
    return r->templateCount();
}

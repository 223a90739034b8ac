#include "store/StoreManger.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registered.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"
#include "store/StoreStatus.h"

void StoreManger::awake() {
    world().system<Registered<StoreRegistry>>().object = *this;
}

void StoreManger::start() {
    shelves.clear();
    for (Shelf* shelf : gameObject().getComponentsInChildren<Shelf>(false))
        shelves.emplace_back(*shelf);
}

void StoreManger::onEnable() {
    statusToken_ = StoreStatus::changeStoreStatus.subscribe([this](bool isOpen) { OpenStore(isOpen); });
}

void StoreManger::onDisable() {
    StoreStatus::changeStoreStatus.unsubscribe(statusToken_);
}

void StoreManger::OpenStore(bool isOpen) {
    iSOpen = isOpen;
    storeOpened.raise(isOpen, *this);
}

bool StoreManger::IsStoreEmpty() const {
    // Shelf references that no longer resolve are skipped, so a registry with no live shelves
    // counts as empty.
    for (const Ref<Shelf>& shelf : shelves)
        if (const Shelf* s = shelf.get(); s && !s->IsEmpty()) return false;
    return true;
}

Collectable* StoreManger::GetCollectable(int ID) const {
    // The list is searched in order, so with duplicate IDs the earliest live template wins.
    for (const Ref<Collectable>& t : boxTemplates)
        if (Collectable* c = t.get(); c && c->itemInfo.ID == ID) return c;
    return nullptr;
}

Collectable* StoreManger::GetCollectableByIndex(int index) const {
    if (index < 0 || size_t(index) >= boxTemplates.size()) {
        Log::error("No box template at index " + std::to_string(index));
        return nullptr;
    }
    return boxTemplates[size_t(index)].get();
}

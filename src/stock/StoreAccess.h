// StoreAccess.h — the static access points of the store registry: `Store` (the open sign and the
// doors) and `Items` (the box templates). The store registry registers itself here; until it
// has, every call answers the neutral value (closed, empty, no template) except the two that
// need the registry, which then log an error and answer nothing.
#pragma once
#include "platform/Component.h"

class Collectable;

// Implemented by the store registry.
class StoreRegistry : public Component {
public:
    virtual bool storeIsOpen() const = 0;
    virtual bool storeIsEmpty() const = 0;
    virtual void closeStore() = 0;
    virtual void closeDoor() = 0;
    virtual Collectable* templateById(int id) const = 0;
    virtual Collectable* templateAt(int index) const = 0;
    virtual int templateCount() const = 0;
};

class Store {
public:
    static Ref<StoreRegistry> registry;

    static bool GetStoreStatus(); // false: closed or no sign
    static bool IsStoreEmpty();   // true when no registry
    static void CloseStore();
    static void CloseDoor();
};

class Items {
public:
    static Collectable* GetCollectable(int ID); // the box template of a kind of goods, or null
    static Collectable* GetCollectableByIndex(int index);
    static int GetItemCount();
};

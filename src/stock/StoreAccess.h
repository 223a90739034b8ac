// StoreAccess.h — the static access points of the store: `Store` (its sign, doors and registry)
// and `Items` (the box templates). The store's components register themselves on their world
// (Registered<StoreSign>, Registered<StoreDoors>, Registered<StoreRegistry>) and these calls reach
// the running world's; until they have, every call answers the neutral value (closed, empty, no
// template) except the two lookups by position, which need the registry and log an error without
// it.
#pragma once
#include "core/IInteractabe.h"

class Collectable;

// The open/closed sign, implemented by the store's StoreStatus.
class StoreSign : public IInteractabe {
public:
    virtual bool showsOpenFace() const = 0; // the visible face, which lags a toggle by its flip
    virtual void CloseStore() = 0;
};

// The entrance doors, implemented by the store's Doors.
class StoreDoors : public IInteractabe {
public:
    virtual void CloseDoor() = 0;
};

// The registry of shelves and box templates, implemented by StoreManger.
class StoreRegistry : public Component {
public:
    virtual bool IsStoreEmpty() const = 0;
    virtual Collectable* GetCollectable(int ID) const = 0;
    virtual Collectable* GetCollectableByIndex(int index) const = 0;
    virtual int templateCount() const = 0;
};

class Store {
public:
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

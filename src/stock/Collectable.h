// Collectable.h — a box of goods lying in the world: the player picks it up (it flies to a carry
// pose in front of the camera and its flaps or lid open), carries it to a shelf, and the shelf
// takes the goods out one at a time. Also the template from which deliveries and the shelf save
// copy boxes and goods. Variants override how items come out for particular goods.
#pragma once
#include "core/IInteractabe.h"
#include "core/ItemInfo.h"

#include <memory>
#include <string_view>
#include <vector>

class Interactor;
class MeshRenderer;
class Rigidbody;
class Texture2D;

class Collectable : public CarriedBox {
public:
    ItemInfo itemInfo;                     // the goods; price = purchase price of one item
    std::shared_ptr<Texture2D> itemSprite; // picture of the goods (price panel, laptop shop)
    Ref<GameObject> interactButton;        // on-screen use button shown while focused (optional)
    Ref<MeshRenderer> meshRenderer;
    Ref<Transform> leftCover, rightCover;      // flaps of an open-top box (optional)
    Ref<Transform> boxLid;                     // lid of a lidded box (optional)
    float throwForce = 1.0f;                   // scales the upward part of the throw impulse
    Vec3 scaleAfterPick{1.0f};                 // local scale while carried
    Vec3 posAfterPicked{0.0f};                 // local position relative to the pick-up point
    Vec3 rotAfterPicked{0.0f};                 // local Euler angles while carried
    std::vector<Ref<Transform>> insideObjects; // the goods inside, children of the box, in order
    int32_t tutorialToShow = -1;               // a guidance step of this box; -1 = none
    // State
    Ref<Interactor> interactor; // who carries the box
    Vec3 startscale{1.0f};      // local scale when the box first ran
    bool isPickedUp = false;    // carried, or (TV, laptop) standing on a shelf
    Ref<Rigidbody> itemRB;      // the box's own rigid body
    int32_t itemsPicked = 0;    // cursor of PicKStoredItem

    static constexpr float kPickSeconds = 0.25f;
    static constexpr float kCoverSeconds = 0.2f;

    // The interactable operations, in slot order, then the box's own.
    bool ISEmpty() const override { return insideObjects.empty(); }
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;
    void Interact(Interactor& interactor) override;
    // Takes one item out for a shelf; null when the box is empty.
    virtual Transform* PicKItem();
    // A new copy of one item of this template, for restoring a shelf; the template keeps its items.
    virtual Transform* PicKStoredItem();
    // A customer took this object from a shelf.
    virtual void ItemPicked() {}
    // The customer put it back on its shelf (it did not keep it).
    virtual void ItemReturned() {}
    // Goods the player has still to take out of this box (what a save of the box must keep).
    virtual int RemainingItems() const;
    void ThrowItem() override;

    MeshRenderer* MeshRendererOf() const;
    // Puts an object and its descendants on a layer; an unknown name logs "Layer not found: ".
    static void ChangeLayerOfObject(Transform& object, std::string_view layerName);
    static void SetLayerRecursive(Transform& object, int layer);

    FIELDS(Collectable, itemInfo, promptText, interactButton, meshRenderer, leftCover, rightCover, boxLid,
           throwForce, scaleAfterPick, posAfterPicked, rotAfterPicked, insideObjects, tutorialToShow,
           interactor, startscale, isPickedUp, itemRB, itemsPicked)

protected:
    void start() override;

    // The base operations, for variants that extend them.
    Transform* takeLastItem();
    Transform* copyStoredItem();
};

// Goods with two looks: child 0 shown in the box, child 1 shown on the shelf.
class ClothBox : public Collectable {
public:
    Transform* PicKItem() override;
    Transform* PicKStoredItem() override;
    FIELDS_DERIVED(ClothBox, Collectable)
};

class ShoeBox : public ClothBox {
public:
    FIELDS_DERIVED(ShoeBox, ClothBox)
};

class Bags : public Collectable {
public:
    FIELDS_DERIVED(Bags, Collectable)
};

class Tablet : public Collectable {
public:
    bool hideBox = false; // hide the whole taken item
    void Interact(Interactor& interactor) override { Collectable::Interact(interactor); }
    Transform* PicKItem() override;
    // A restored tablet looks as a placed one does: the device, not its package.
    Transform* PicKStoredItem() override;
    FIELDS_DERIVED(Tablet, Collectable, hideBox)
};

class MobilePhones : public Collectable {
public:
    bool hideBox = false; // switch off the taken item's own renderer
    void Interact(Interactor& interactor) override { Collectable::Interact(interactor); }
    Transform* PicKItem() override;
    Transform* PicKStoredItem() override;
    FIELDS_DERIVED(MobilePhones, Collectable, hideBox)
};

// An appliance that is itself the carried object: placing it puts the whole object on the shelf.
class SmartTV : public Collectable {
public:
    bool onShelf = false; // placed on (or restored to) a shelf: the shelf's goods now

    bool ISEmpty() const override { return false; }
    int RemainingItems() const override { return onShelf ? 0 : 1; }
    void SetFocus(Interactor& interactor) override;
    void Interact(Interactor& interactor) override { Collectable::Interact(interactor); }
    Transform* PicKItem() override;
    Transform* PicKStoredItem() override;
    void ItemPicked() override;
    void ItemReturned() override;
    FIELDS_DERIVED(SmartTV, Collectable, onShelf)

protected:
    virtual bool hasPackaging() const { return true; } // child 0 is the packaging
};

class Laptop : public SmartTV {
public:
    FIELDS_DERIVED(Laptop, SmartTV)

protected:
    bool hasPackaging() const override { return false; }
};

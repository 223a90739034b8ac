// FlatPack.h — a shelf unit bought on the laptop, in its flat box: the player picks it up like a
// box of goods and, carrying it in the store, uses it (Use, or the "Interact" button) to place the
// unit it holds. The bin refuses it and no shelf takes goods from it.
#pragma once
#include "core/IInteractabe.h"

#include <cstdint>
#include <string>

class FlatPacks;
class Interactor;
class Rigidbody;

class FlatPack : public CarriedBox {
public:
    // Settings (from the scene)
    std::string shelfType;                    // the unit inside
    Ref<FlatPacks> packs;                     // the store's bought units not yet placed
    Vec3 carriedPosition{0.0f, -0.55f, 0.9f}; // local to the pick-up point while carried
    Vec3 carriedEuler{-20.0f, 0.0f, 0.0f};    // degrees, local while carried
    Ref<GameObject> interactButton;           // the on-screen Use button, shown while it may be used

    // State
    Ref<Interactor> carrier; // who carries it; none while it lies

    bool carried() const { return carrier.get() != nullptr; }
    bool ISEmpty() const override { return false; }
    void ThrowItem() override;
    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;

    FIELDS(FlatPack, promptText, shelfType, packs, carriedPosition, carriedEuler, carrier)

protected:
    void update() override;

private:
    int64_t pickedFrame_ = -1; // the Use that picked it up does not also unpack it
};

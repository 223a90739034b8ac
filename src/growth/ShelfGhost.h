// ShelfGhost.h — placement mode: a see-through copy of a shelf unit follows the player's aim on
// the floor, snapped and turned as the placement rules say, green where the unit may stand and red
// where it may not. Turn (R unless rebound) turns it a quarter, Use (its key or the "Interact"
// button) places it there, Throw leaves placement mode. The interactor rests while the ghost is
// out, so Use does one thing.
#pragma once
#include "growth/ShelfPlacement.h"
#include "platform/Component.h"
#include "platform/WorldEvent.h"

#include <cstdint>
#include <string>

class Camera;
class Interactor;
class MeshRenderer;
class PlacedShelves;
class Shelf;

class ShelfGhost : public Component {
public:
    // Settings (from the scene)
    Ref<PlacedShelves> placed;  // the store's placed units and their rules
    Ref<Camera> camera;         // the player's eye: the aim is where its centre meets the floor
    Ref<Interactor> interactor; // rested while placing
    Ref<GameObject> ghost;      // the see-through unit, shown while placing
    Ref<MeshRenderer> body;     // its body, tinted by the verdict
    float reach = 6.0f;         // m: the farthest floor point the aim reaches
    Color allowedColour{0.2f, 0.85f, 0.35f, 0.45f};
    Color refusedColour{0.95f, 0.2f, 0.15f, 0.45f};

    // State
    std::string shelfType; // the unit being placed; empty when not placing
    int turns = 0;         // quarter turns chosen
    placement::Pose pose;  // where the ghost stands now, with the rules' verdict

    bool placing() const { return !shelfType.empty(); }
    void Begin(std::string type); // enters placement mode for a unit of `type`
    void Turn();                  // a quarter turn
    void Cancel();                // leaves placement mode, nothing placed
    bool PlaceHere();             // places the unit at the ghost; false (mode kept) where refused
    // Puts the ghost over a floor point, as if the player looked there, until the view turns;
    // true where the unit may stand. For automation and the bot, which cannot look around.
    bool AimAt(float x, float z);

    // Raised with the new unit when one is placed.
    static inline WorldEvent<void(Shelf& shelf)> unitPlaced;

    FIELDS(ShelfGhost, placed, camera, interactor, ghost, body, reach, shelfType, turns)
    BINDABLE(ShelfGhost, Begin, Turn, Cancel, PlaceHere, AimAt)

protected:
    void update() override;

private:
    void follow();
    void end();

    int64_t handBack_ = -1; // the frame placement ended in: the interactor rests until it is over
    bool pinned_ = false;   // the aim is a given floor point, held while the view keeps still
    Vec2 pinnedAim_{0.0f};
    Vec3 pinnedForward_{0.0f};
};

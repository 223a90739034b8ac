// Interactor.h — the player's hands and eyes: every frame a ray from the camera gives focus to
// the usable object it hits; the interact button, key I or a tap on that object uses it. Holds at
// most one carried thing, with the throw button to drop a carried box (or, carrying by holding,
// the release of Use to put it down).
#pragma once
#include "core/IInteractabe.h"
#include "platform/Component.h"
#include "platform/Event.h"

#include <cstdint>
#include <string>

class Camera;
class PromptTextUI;

class Interactor : public Component {
public:
    // Settings (from the scene)
    std::string tapButton;            // on-screen button whose release fires the tap ray
    Ref<GameObject> throwButton;      // on-screen throw button, shown while a box is carried
    Ref<GameObject> playerController; // the player's movement and look controls
    Ref<GameObject> targetImage;      // the aiming reticle
    Ref<Camera> cam;                  // the player camera; origin of both rays
    float radius = 3.0f;              // length of the focus ray, world units
    Ref<Transform> pickUpPoint;       // where a carried object is parented, in front of the camera
    // State
    bool isPicked = false;           // the hands are full
    uint32_t layerToInteract = 0;    // layers both rays can hit (includes "Interactable", not "PickedObject")
    Ref<PromptTextUI> promptUI;      // the prompt display
    Ref<IInteractabe> interactable;  // the object that last received focus
    Ref<CarriedBox> collectedItem;   // the carried box, when the carried thing is a box
    Ref<IInteractabe> basket;        // the carried trash basket
    Ref<IInteractabe> broomCleaning; // the carried broom
    // A member of staff's hands: used by its owner's code, not by the player's input, and telling
    // the player nothing (no prompts, instructions or guidance steps).
    bool staffHands = false;

    static constexpr float kTapRayLength = 3.0f; // world units

    void SetFocus(IInteractabe& target);
    void RemoveFocus();
    // The forced drop at the start of a new day.
    void Throw();
    void ThrowItem();
    void CastRayAndDetect();
    // The object of what the camera's ray reaches now (what the next frame focuses), or null.
    GameObject* lookedAt() const;
    void FirstTime();
    // The player's own hands (not a member of staff's): what they do may guide the player.
    bool isPlayer() const { return !staffHands; }

    FIELDS(Interactor, tapButton, throwButton, playerController, targetImage, cam, radius, pickUpPoint,
           isPicked, layerToInteract, promptUI, interactable, collectedItem, basket, broomCleaning,
           staffHands)
    BINDABLE(Interactor, Throw, FirstTime)

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

private:
    IInteractabe* interactableUnder(const Ray& ray, float length) const;
    void interactWith(IInteractabe& target);
    bool carriesByHolding() const; // a box is carried and the settings carry by holding Use
    void putDownOnRelease();
    void dropBox();

    EventToken nextDayToken_ = 0;
};

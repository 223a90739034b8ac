// Enter.h — the car's door: using the parked car seats the player in it (hidden, riding along),
// hands the screen to the driving camera and controls and starts the engine; LeaveCar sets the
// player down again and parks the car. From the fourth day on, getting out shows an interstitial,
// at most one every ten seconds.
#pragma once
#include "core/IInteractabe.h"

#include <string>

class CarController;
class Interactor;
class MeshRenderer;

class Enter : public IInteractabe {
public:
    // Settings (from the scene)
    Ref<MeshRenderer> meshRenderer;   // the car's body; stored for the scene, nothing reads it
    Ref<GameObject> interactButton;   // on-screen use button shown while focused (optional)
    Ref<GameObject> driveCamera;      // the driving camera
    Ref<GameObject> driveControls;    // the on-screen driving controls
    Ref<CarController> carController; // the car
    // State
    Ref<Interactor> playerInteractor; // the player who last got in
    bool canShowAd = true;            // an interstitial may be shown on leaving

    static constexpr const char* kInstruction = "Go To Store.";
    static constexpr int32_t kLastDayWithoutAd = 2; // saved day index; later days show an interstitial
    static constexpr float kAdPauseSeconds = 10.0f; // scaled

    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;
    void LeaveCar();
    Interactor* GetPlayer() const { return playerInteractor.get(); }
    // The player is in the car now (seated and not yet set down).
    bool isRidden() const;
    Routine DelayAd();

    FIELDS(Enter, promptText, meshRenderer, interactButton, driveCamera, driveControls, carController,
           playerInteractor, canShowAd)
    BINDABLE(Enter, LeaveCar)

protected:
    void start() override;

private:
    void park(bool parked);
};

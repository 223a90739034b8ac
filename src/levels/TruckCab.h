// TruckCab.h — the truck's cab door in the levels: "Get In" seats the player at the wheel (the
// walker put away, the driving camera and controls on, the engine running) and the get-out button
// sets them down beside the door again. While seated, the registry's player is the driver's seat,
// so what the level shows and hides between tasks is the seat, not the walker.
#pragma once
#include "core/IInteractabe.h"

class Canvas;
class CarController;

class TruckCab : public IInteractabe {
public:
    TruckCab() { promptText = "Get In"; }
    // Settings (from the scene)
    Ref<GameObject> interactButton;     // the on-screen use button, shown while focused
    Ref<CarController> car;             // the truck
    Ref<GameObject> driveCamera;        // the driving camera
    Ref<GameObject> driveControls;      // the driving controls' canvas object
    Ref<Canvas> playControls;           // the control canvas the level switches; driving follows it
    Ref<GameObject> onFootControls;     // the stick, look area and use button: away while driving
    Ref<GameObject> driverSeat;         // stands in for the player in the registry while seated
    Vec3 doorOffset{-2.4f, 0.0f, 1.6f}; // where the player steps out, in the truck's own space
    // State
    Ref<Interactor> driver; // the seated player
    bool seated = false;

    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;
    void GetOut(); // bound to the get-out button

    FIELDS(TruckCab, promptText, interactButton, car, driveCamera, driveControls, playControls,
           onFootControls, driverSeat, doorOffset, driver, seated)
    BINDABLE(TruckCab, GetOut)

protected:
    void update() override;

private:
    void useDrivingControls(bool driving);
};

// On an "into the truck" task: reports the task once the player sits in the cab.
class RideGoal : public Component {
public:
    Ref<TruckCab> cab;
    bool reached = false; // reported already

    FIELDS(RideGoal, cab, reached)

protected:
    void onEnable() override { reached = false; }
    void update() override;
};

// On the truck's load, unload and refill buttons: the job is done at the stop the truck stands
// in; the button goes, the get-out button comes back and the level's task is reported.
class TruckJob : public Component {
public:
    Ref<GameObject> getOut; // the truck's get-out button

    void Done(); // bound to the button

    FIELDS(TruckJob, getOut)
    BINDABLE(TruckJob, Done)
};

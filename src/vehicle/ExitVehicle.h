// ExitVehicle.h — the exit button of a vehicle that is swapped for a parked stand-in when the
// driver gets out. It does its work only while someone listens for the swap.
#pragma once
#include "platform/Component.h"
#include "platform/WorldEvent.h"

class ExitVehicle : public Component {
public:
    using OnExitVehicle = WorldEvent<void(GameObject& dummyVehicle)>;
    static inline OnExitVehicle onExitVehicle; // raised with the stand-in once it is placed

    Ref<GameObject> ExitButton;        // hidden once used
    Ref<GameObject> dummyVehicle;      // the parked stand-in, placed where this object is
    Ref<GameObject> vehicleCam;        // the driving camera, switched off
    Ref<GameObject> vehicleController; // the driving controls, switched off

    void onClickExitButton(); // bound to the exit button

    FIELDS(ExitVehicle, ExitButton, dummyVehicle, vehicleCam, vehicleController)
    BINDABLE(ExitVehicle, onClickExitButton)
};

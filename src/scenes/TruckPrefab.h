// TruckPrefab.h — the levels' drivable garbage truck, ready to place: cab, tipping bed, bin lift
// and wheels on the raycast-vehicle car, its zone sensor (load, unload and refill zones offer their
// buttons), the splash it throws up in water, the driving camera and controls with the get-out
// button. Tagged "Player": driving it into the lake fails the level as falling in on foot does.
#pragma once
#include "platform/Math.h"
#include "scenes/VehicleKit.h"

#include <string>

class CarController;
class GameObject;
class Transform;
class World;
class TipperBody;
class taskComplete;
class waterEffect;

struct TruckParts {
    GameObject* truck = nullptr;       // the root: Rigidbody, chassis collider, CarController, sensors
    CarController* car = nullptr;      // engine off; startEngine() when the driver is seated
    taskComplete* zones = nullptr;     // the zone sensor; its getOut is the button below
    waterEffect* splash = nullptr;     // the splash switch; its waterSplash is `waterSplash`
    Transform* bed = nullptr;          // the load bed: loaded things go under it (top at local y 0)
    TipperBody* tipper = nullptr;      // tips the bed and moves the bin lift at an unload
    GameObject* waterSplash = nullptr; // spray around the wheels, off
    GameObject* getOut = nullptr;      // the get-out button on the driving controls (bind its click)
    DrivingRig rig;                    // the driving camera and controls, both off
};

// A truck standing at `position` (its wheels on the ground there), facing `yawDegrees`.
TruckParts buildTruck(World& world, const std::string& name, Vec3 position, float yawDegrees,
                      Transform* parent = nullptr);

// VehicleKit.h — what every drivable vehicle of the scenes is made of: a body on the engine's
// raycast-vehicle car with four wheels that steer and roll, the driving camera that follows it
// and the on-screen driving controls (pedals and steering; W A S D on desktop). The camera and
// the controls are built switched off: whoever seats the driver turns them on.
#pragma once
#include "platform/Math.h"

#include <string>

class CarController;
class Canvas;
class GameObject;
class OnScreenButton;
class Transform;
class World;

struct VehicleBody {
    Vec3 chassisSize{1.8f, 0.6f, 4.0f}; // the one box collider, m
    Vec3 chassisCenter{0.0f};           // its centre above the body's origin, m
    Vec3 wheelLayout{0.8f, 0.0f, 1.3f}; // half track, hardpoint height, half wheelbase, m
    float wheelRadius = 0.35f;          // m
    float wheelWidth = 0.26f;           // m
    float mass = 800.0f;                // kg
    float maxEngineForce = 3000.0f;     // N per driven wheel
    float maxSpeed = 14.0f;             // m/s
    Color tyre = Color::fromHex(0x1e1f22);
    Color hub = Color::fromHex(0xb8bcc2);
};

// A drivable body standing on its wheels at `position`, facing `yawDegrees` (0 looks along +Z):
// Rigidbody, chassis collider and CarController on the returned object, engine off. The looks are
// the caller's: add them as children without colliders.
GameObject& buildVehicleBody(World& world, const std::string& name, Vec3 position, float yawDegrees,
                             const VehicleBody& body, Transform* parent = nullptr);

struct DrivingRig {
    GameObject* camera = nullptr;   // the driving camera (Camera + CarCamera), off
    GameObject* controls = nullptr; // the driving controls' canvas object, off
    Canvas* canvas = nullptr;
};

// The vehicle package's driving camera and controls for `vehicle`, named after it ("<name>Camera",
// "<name>Controls"). The controls work the car's pedal and steering buttons.
DrivingRig buildDrivingRig(World& world, CarController& vehicle, float cameraDistance = 6.0f,
                           float cameraHeight = 2.6f);

// A round on-screen button on the driving controls, centred `position` away from `anchor`.
OnScreenButton& drivingButton(DrivingRig& rig, const std::string& name, const std::string& buttonName,
                              const std::string& caption, Vec2 anchor, Vec2 position,
                              float diameter = 120.0f);

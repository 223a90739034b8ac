// CarController.h — a drivable car on Bullet's raycast vehicle: four wheels on suspension rays, an
// engine that is started and killed, and driving from the on-screen driving controls or WASD.
// The car's object needs a Rigidbody and a chassis collider; game code parks the car by making
// that body kinematic and drives it dynamic.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Rigidbody;
class btRaycastVehicle;
struct btVehicleRaycaster;

class CarController final : public Component {
public:
    // Settings
    float maxEngineForce = 3000.0f;     // N on each driven (rear) wheel at full throttle
    float maxBrakeForce = 40.0f;        // Bullet's brake impulse per wheel per step, N·s
    float maxSpeed = 20.0f;             // m/s; the engine stops pushing beyond it
    float maxSteerAngle = 30.0f;        // degrees at full lock
    float steerSpeed = 90.0f;           // degrees per second the front wheels turn towards the input
    Vec3 wheelLayout{0.8f, 0.0f, 1.3f}; // half track, hardpoint height, half wheelbase; object space, m
    float wheelRadius = 0.35f;          // m
    float suspensionRestLength = 0.3f;  // m
    float suspensionStiffness = 20.0f;  // per unit of chassis mass
    float suspensionDamping = 2.3f;
    float suspensionCompression = 4.4f;
    float frictionSlip = 1000.0f;      // tyre grip; lower slides
    float rollInfluence = 0.1f;        // 0 keeps the car from rolling over in turns, 1 is physical
    uint32_t groundMask = 0xffffffffu; // layers the wheels stand on
    // On-screen driving controls, read by name; the joystick (and WASD through it) adds to them.
    std::string accelerateButton = "Accelerate";
    std::string brakeButton = "Brake";
    std::string leftButton = "SteerLeft";
    std::string rightButton = "SteerRight";
    std::vector<Ref<Transform>> wheelModels; // optional: front left, front right, rear left, rear right

    // State
    bool isEngineOn = false;
    float speed = 0.0f;    // m/s along the car's forward axis, negative in reverse
    float throttle = 0.0f; // -1..1 as read from the controls this step
    float steering = 0.0f; // degrees of the front wheels, positive turns right

    void startEngine();
    void killEngine();
    bool IsEngineOn() const { return isEngineOn; }
    Rigidbody* rigidbody() const;
    // Wheel 0..3 (front left, front right, rear left, rear right): world pose and ground contact.
    Vec3 wheelPosition(int wheel) const;
    Quat wheelRotation(int wheel) const;
    bool wheelOnGround(int wheel) const;

    CarController();
    CarController(const CarController& other);
    ~CarController() override;

    FIELDS(CarController, maxEngineForce, maxBrakeForce, maxSpeed, maxSteerAngle, steerSpeed, wheelLayout,
           wheelRadius, suspensionRestLength, suspensionStiffness, suspensionDamping, suspensionCompression,
           frictionSlip, rollInfluence, groundMask, accelerateButton, brakeButton, leftButton, rightButton,
           wheelModels, isEngineOn, speed, throttle, steering)
    BINDABLE(CarController, startEngine, killEngine)

protected:
    void fixedUpdate() override;
    void onDisable() override;

private:
    bool ensureVehicle(Rigidbody& body);
    void dropVehicle();
    void readControls(float dt);

    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    uint32_t bodyGeneration_ = 0; // of the Rigidbody's Bullet body the vehicle was built on
    struct WheelPose {
        Vec3 position{0.0f};
        Quat rotation = math::identity();
        bool grounded = false;
    };
    std::array<WheelPose, 4> wheels_{};
};

// FirstPersonController.h — the player on foot: a capsule that walks with the on-screen stick (or
// WASD), turns and looks with the look control, collides with the store, steps up small ledges and
// falls under gravity. It carries the player camera on a child "PlayerCamera" at eye height.
//
// The transform's position is the player's feet. Hiding the player's object stops it and takes its
// capsule out of the physics; the pose stays where game code puts it (teleports, riding a car).
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

#include <cstdint>
#include <optional>

class Camera;
class CapsuleCollider;
struct RaycastHit;

class FirstPersonController final : public Component {
public:
    // Settings
    float walkSpeed = 3.0f;       // m/s at full stick
    float radius = 0.3f;          // capsule radius, m
    float height = 1.8f;          // capsule height from the feet, m
    float eyeHeight = 1.6f;       // camera above the feet, m
    float stepHeight = 0.3f;      // ledges lower than this are walked up, m
    float slopeLimit = 50.0f;     // steepest ground that counts as floor, degrees
    float fallLimit = 30.0f;      // falling this far below the last floor puts the player back on it, m
    float lookSensitivity = 1.0f; // multiplies the look control's degrees
    float maxPitch = 80.0f;       // furthest the camera looks up or down, degrees
    uint32_t collisionMask = 0xffffffffu; // layers the capsule collides with
    bool inputEnabled = true;             // reads the controls; off while a panel or a cut-scene has them
    Ref<Transform> cameraPivot;           // the camera's object; a child "PlayerCamera" is made when unset

    // State
    bool isGrounded = false;    // standing on walkable ground after the last step
    float verticalSpeed = 0.0f; // m/s, negative while falling
    Vec3 velocity{0.0f};        // m/s over the last physics step
    float pitch = 0.0f;         // camera pitch, degrees, positive looks down

    // Puts the feet at `position` facing the yaw of `rotation` (its pitch goes to the camera),
    // and stops any fall.
    void teleport(Vec3 position, Quat rotation);
    // Moves the capsule by a displacement, sliding along what it touches; returns the new feet.
    Vec3 move(Vec3 displacement);
    Camera* camera() const;

    FIELDS(FirstPersonController, walkSpeed, radius, height, eyeHeight, stepHeight, slopeLimit, fallLimit,
           lookSensitivity, maxPitch, collisionMask, inputEnabled, cameraPivot, isGrounded, verticalSpeed,
           velocity, pitch)

protected:
    void awake() override;
    void update() override;
    void fixedUpdate() override;

private:
    std::optional<RaycastHit> sweep(Vec3 feet, Vec3 direction, float distance) const;
    float freeDistance(Vec3 feet, Vec3 direction, float distance) const;
    Vec3 slide(Vec3 feet, Vec3 displacement) const;
    // Lifts the feet by `up`, walks them across and lets them down by the lift, the fall and the
    // snap to the floor; says whether they came to rest on floor or on an edge.
    Vec3 settle(Vec3 feet, Vec3 walk, float up, float fall, float snap, bool& grounded, bool& supported);
    void look(Vec2 degrees);
    void fitCapsule();

    Ref<CapsuleCollider> capsule_; // the physics capsule this controller keeps in shape
    bool supported_ = false;       // resting on an edge or steep face after the last step: may step up
    float groundHeight_ = 0.0f;    // height of the last floor stood on (the lowest point since, in a fall), m
    float lastContactHeight_ = 0.0f; // height of what the last settle came down on, m
    Vec3 lastFloorFeet_{0.0f};       // where the feet last stood on floor
};

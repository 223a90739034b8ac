#include "platform/player/FirstPersonController.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/input/VirtualControls.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Gap kept between the capsule and what it touches, so the next sweep does not start in contact.
constexpr float kSkin = 0.02f;
constexpr int kSlideIterations = 4;

float signedDegrees(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}
} // namespace

void FirstPersonController::awake() {
    // The capsule in the physics: it starts triggers and blocks bodies; this controller moves it.
    GameObject& self = gameObject();
    Rigidbody* body = self.getComponent<Rigidbody>();
    if (!body) body = &self.addComponent<Rigidbody>();
    body->isKinematic = true;
    CapsuleCollider* capsule = self.getComponent<CapsuleCollider>();
    if (!capsule) capsule = &self.addComponent<CapsuleCollider>();
    capsule_ = capsule;
    fitCapsule();

    if (!cameraPivot) {
        Transform* existing = transform().find("PlayerCamera");
        GameObject& eye =
            existing ? existing->gameObject() : world().createObject("PlayerCamera", &transform());
        if (!existing) eye.transform().setLocalPosition(Vec3(0.0f, eyeHeight, 0.0f));
        if (!eye.getComponent<Camera>()) eye.addComponent<Camera>();
        cameraPivot = &eye.transform();
    }
}

Camera* FirstPersonController::camera() const {
    return cameraPivot ? cameraPivot->gameObject().getComponent<Camera>() : nullptr;
}

void FirstPersonController::update() {
    if (!inputEnabled) return;
    const Vec2 degrees = world().system<VirtualControls>().look() * lookSensitivity;
    if (degrees != Vec2(0.0f)) look(degrees);
}

void FirstPersonController::look(Vec2 degrees) {
    // Yaw turns the whole body (what game code reads as the player's facing); pitch only the camera.
    transform().setRotation(math::angleAxis(degrees.x, Vec3(0, 1, 0)) * transform().rotation());
    if (!cameraPivot) return;
    pitch = signedDegrees(cameraPivot->localEulerAngles().x);
    pitch = std::clamp(pitch - degrees.y, -maxPitch, maxPitch);
    cameraPivot->setLocalEulerAngles(Vec3(pitch, 0.0f, 0.0f));
}

void FirstPersonController::fitCapsule() {
    // The physics capsule matches the swept one, so triggers see the player's real size.
    CapsuleCollider* capsule = capsule_.get();
    if (!capsule) return;
    const Vec3 center(0.0f, height * 0.5f, 0.0f);
    if (capsule->radius != radius) capsule->radius = radius;
    if (capsule->height != height) capsule->height = height;
    if (capsule->center != center) capsule->center = center;
}

void FirstPersonController::fixedUpdate() {
    const float dt = world().time().deltaTime;
    if (!(dt > 0.0f)) return;
    fitCapsule();
    Vec2 stick = inputEnabled ? world().system<VirtualControls>().joystick() : Vec2(0.0f);
    if (glm::length(stick) > 1.0f) stick = glm::normalize(stick);
    // Walk on the horizontal plane of the body's yaw, whatever the pitch of anything above.
    const float yaw = transform().eulerAngles().y;
    const Vec3 forward = math::fromEuler(Vec3(0, yaw, 0)) * Vec3(0, 0, 1);
    const Vec3 right = math::fromEuler(Vec3(0, yaw, 0)) * Vec3(1, 0, 0);
    const Vec3 walk = (right * stick.x + forward * stick.y) * walkSpeed * dt;

    const float g = std::fabs(world().system<Physics>().gravity.y);
    if (isGrounded)
        verticalSpeed = 0.0f;
    else
        verticalSpeed -= g * dt;

    const Vec3 start = transform().position();
    Vec3 feet = start;
    // Up by the step height, across, then back down: a ledge lower than the step is climbed, a
    // wall stays in the way. The lift is measured from the last floor stood on, so resting on a
    // ledge's edge never becomes a ladder of steps.
    const float headroom = std::max(groundHeight_ + stepHeight + kSkin - start.y, 0.0f);
    const float up = isGrounded || supported_ ? freeDistance(feet, Vec3(0, 1, 0), headroom) : 0.0f;
    const float fall = std::max(-verticalSpeed * dt, 0.0f);
    const float snap = isGrounded ? stepHeight : 0.0f; // keeps contact walking down steps
    bool grounded = false, supported = false;
    feet = settle(start, walk, up, fall, snap, grounded, supported);
    // What the lift reached must stand no higher than a step above the floor; anything taller
    // is walked against from the floor instead.
    if (up > 0.0f && lastContactHeight_ > groundHeight_ + stepHeight)
        feet = settle(start, walk, 0.0f, fall, snap, grounded, supported);
    if (grounded)
        groundHeight_ = lastContactHeight_;
    else if (!supported)
        groundHeight_ = std::min(groundHeight_, feet.y - kSkin);
    isGrounded = grounded;
    supported_ = supported;
    if (grounded || supported) verticalSpeed = 0.0f;
    if (grounded) lastFloorFeet_ = feet;
    if (feet.y < lastFloorFeet_.y - fallLimit) {
        // Fallen out of the world: back where the player last stood.
        feet = lastFloorFeet_;
        verticalSpeed = 0.0f;
        groundHeight_ = feet.y - kSkin;
    }
    velocity = (feet - start) / dt;
    if (feet != start) transform().setPosition(feet);
}

Vec3 FirstPersonController::settle(Vec3 feet, Vec3 walk, float up, float fall, float snap, bool& grounded,
                                   bool& supported) {
    feet.y += up;
    feet = slide(feet, walk);
    const float reach = up + fall + snap;
    grounded = supported = false;
    lastContactHeight_ = -std::numeric_limits<float>::infinity();
    if (auto hit = sweep(feet, Vec3(0, -1, 0), reach + kSkin)) {
        const float distance = std::max(hit->distance - kSkin, 0.0f);
        const bool walkable = hit->normal.y >= std::cos(slopeLimit * math::kDegToRad);
        lastContactHeight_ = hit->point.y;
        if (walkable) {
            feet.y -= distance;
            grounded = true;
        } else {
            // Resting on an edge or a steep face: not floor, but enough to step on from.
            feet.y -= std::min(distance, up + fall);
            supported = distance <= up + fall;
        }
    } else {
        feet.y -= up + fall;
    }
    return feet;
}

Vec3 FirstPersonController::move(Vec3 displacement) {
    const Vec3 feet = slide(transform().position(), displacement);
    transform().setPosition(feet);
    return feet;
}

void FirstPersonController::teleport(Vec3 position, Quat rotation) {
    const Vec3 euler = math::toEuler(rotation);
    const Quat yaw = math::fromEuler(Vec3(0.0f, euler.y, 0.0f));
    if (Rigidbody* body = gameObject().getComponent<Rigidbody>())
        body->teleport(position, yaw);
    else
        transform().setPositionAndRotation(position, yaw);
    pitch = std::clamp(signedDegrees(euler.x), -maxPitch, maxPitch);
    if (cameraPivot) cameraPivot->setLocalEulerAngles(Vec3(pitch, 0.0f, 0.0f));
    verticalSpeed = 0.0f;
    isGrounded = supported_ = false;
    groundHeight_ = position.y - kSkin;
    lastFloorFeet_ = position;
    velocity = Vec3(0.0f);
}

std::optional<RaycastHit> FirstPersonController::sweep(Vec3 feet, Vec3 direction, float distance) const {
    if (!(distance > 0.0f)) return std::nullopt;
    const float r = std::max(radius, 0.01f);
    const float h = std::max(height, 2.0f * r);
    const Vec3 bottom = feet + Vec3(0.0f, r, 0.0f);
    const Vec3 top = feet + Vec3(0.0f, h - r, 0.0f);
    return world().system<Physics>().capsuleCast(bottom, top, r, direction, distance, collisionMask,
                                                 &transform());
}

float FirstPersonController::freeDistance(Vec3 feet, Vec3 direction, float distance) const {
    auto hit = sweep(feet, direction, distance + kSkin);
    return hit ? std::clamp(hit->distance - kSkin, 0.0f, distance) : distance;
}

Vec3 FirstPersonController::slide(Vec3 feet, Vec3 displacement) const {
    Vec3 remaining = displacement;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(remaining);
        if (length < 1e-5f) break;
        const Vec3 direction = remaining / length;
        auto hit = sweep(feet, direction, length + kSkin);
        if (!hit) {
            feet += remaining;
            break;
        }
        const float travel = std::clamp(hit->distance - kSkin, 0.0f, length);
        feet += direction * travel;
        remaining -= direction * travel;
        // Slide along the obstacle, flat: a wall's slanted edge must not lift the player.
        Vec3 normal(hit->normal.x, 0.0f, hit->normal.z);
        const float n = glm::length(normal);
        if (n < 1e-4f) break;
        normal /= n;
        remaining -= normal * std::min(glm::dot(remaining, normal), 0.0f);
    }
    return feet;
}

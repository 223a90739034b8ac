// Collider.h — the base of every collision shape on a game object, and the contact records the
// physics hands to components (onCollisionEnter). A collider without a Rigidbody above it is
// static; one that game code moves follows its transform like a kinematic body.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

#include <array>
#include <cstdint>
#include <vector>

class GameObject;
class Rigidbody;
class Physics;
class btCollisionShape;
class btCollisionObject;

// One point of a contact, in world space.
struct ContactPoint {
    Vec3 point{0.0f};              // where the two surfaces touch
    Vec3 normal{0.0f, 1.0f, 0.0f}; // unit length, pointing from the other collider towards this one
    float separation = 0.0f;       // negative while the shapes overlap, world units
};

// A collision as the object receiving onCollisionEnter sees it.
struct Collision {
    Ref<Collider> collider;      // the other collider
    Ref<GameObject> gameObject;  // the other collider's object
    Ref<Rigidbody> rigidbody;    // the other collider's body, or none when it is static
    Ref<Collider> thisCollider;  // our own collider in the contact
    Vec3 relativeVelocity{0.0f}; // the other body's velocity minus ours just before the contact, m/s
    std::vector<ContactPoint> contacts;

    int contactCount() const { return int(contacts.size()); }
};

class Collider : public Component {
public:
    // Settings (the enabled switch is the component's own)
    bool isTrigger = false; // reports overlaps through onTriggerEnter/Exit and blocks nothing

    // The body this collider moves with: the nearest live Rigidbody on its object or above it, or
    // null for a static collider. Triggers and mesh colliders keep their own Bullet object and
    // follow their transform, but still report the body above them.
    Rigidbody* attachedRigidbody() const { return internals_.attached; }

protected:
    void onEnable() override;
    void onDisable() override;

    // Shape in the object's space with the given absolute world scale; null when the collider
    // has nothing to collide with (an empty mesh). Owned by the caller.
    virtual btCollisionShape* createShape(Vec3 scale) = 0;
    // Offset of the shape's centre from the object's origin, object space.
    virtual Vec3 shapeCenter() const { return Vec3(0.0f); }
    // The values that define the shape; a change makes the physics rebuild it.
    using Signature = std::array<float, 8>;
    virtual Signature shapeSignature() const = 0;
    // The shape now is the one built from `built`, compared as bytes (a NaN size then rebuilds
    // once, not always). Looked at every step.
    virtual bool builtFrom(const Signature& built) const;
    // Mesh colliders never join a body's compound shape (Bullet simulates triangle meshes as
    // static geometry only).
    virtual bool isMesh() const { return false; }
    virtual void destroyShapeData() {}
    // Drops the Bullet shape at once (its data is about to change) and has it rebuilt.
    void rebuildShape();

private:
    friend class Physics;

    // Bookkeeping owned by Physics; a cloned collider starts with none of it.
    struct Internals {
        Internals() = default;
        Internals(const Internals&) {}
        Internals& operator=(const Internals&) { return *this; }

        Rigidbody* attached = nullptr;       // set during the structure pass
        btCollisionShape* shape = nullptr;   // the leaf shape, owned
        btCollisionObject* object = nullptr; // own Bullet object when standalone, owned
        void* link = nullptr;                // Physics' record behind the Bullet user pointer
        int registryIndex = -1;              // slot in Physics' collider list
        int childIndex = -1;                 // slot in the attached body's compound
        uint64_t seenPose = 0;               // Transform::poseVersion the Bullet pose was built from
        Vec3 builtScale{1.0f};               // scale the shape was built with
        Signature builtSignature{};          // shapeSignature the shape was built from
        bool builtTrigger = false;
        bool moved = false; // a standalone collider game code has moved: kinematic
        int builtLayer = -1;
        int triggerSlot = -1; // in Physics' list of trigger objects
        bool pushes = false;  // its own Bullet object moves and has a contact response
    } internals_;
};

// Physics.h — the rigid-body simulation of a world, on Bullet. It steps bodies at the world's fixed
// step, keeps colliders where game code and tweens put their objects, answers rays and sweeps, and
// delivers trigger and collision contacts to the components of both objects.
//
// Layers: a collider's object layer is its Bullet group (1 << layer); two layers collide unless
// ignoreLayerCollision was called for the pair. A body collides by the layer of its own object;
// rays test each collider's own layer against their mask.
#pragma once
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/WorldSystem.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Collider;
class GameObject;
class Rigidbody;
class Transform;
class World;
class btCollisionObject;
class btCollisionShape;
class btDiscreteDynamicsWorld;

struct RaycastHit {
    Ref<Collider> collider;        // the collider hit
    Ref<GameObject> gameObject;    // the collider's object
    Ref<Rigidbody> rigidbody;      // the body the collider moves with, or none
    Vec3 point{0.0f};              // world space
    Vec3 normal{0.0f, 1.0f, 0.0f}; // surface normal at the point, unit length
    float distance = 0.0f;         // from the ray's origin (or the sweep's start), world units
    Vec2 textureCoord{0.0f};       // on mesh colliders with texture coordinates, else (0, 0)
    int triangleIndex = -1;        // on mesh colliders, else -1
};

class Physics final : public WorldSystem {
public:
    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Settings
    Vec3 gravity{0.0f, -9.81f, 0.0f}; // m/s², read every step

    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2); // all but "Ignore Raycast"
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The collision matrix between layers (0..31); out-of-range layers are ignored.
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool getIgnoreLayerCollision(int layerA, int layerB) const;

    // Closest hit along a ray. A zero or non-finite direction, a negative, zero or NaN distance
    // or a non-finite origin hits nothing. Triggers are hit only when asked.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                      uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfinity,
                                      uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
    // Every hit along the ray, nearest first; the list is cleared first. Returns the count.
    int raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                   std::vector<RaycastHit>& out, bool hitTriggers = false);
    // Sweeps a capsule (the centres of its two end spheres, and its radius) along a direction and
    // returns the first non-trigger collider it would touch. Colliders on `ignore` and below it
    // are skipped, and so are surfaces the capsule moves away from. Bad input hits nothing.
    std::optional<RaycastHit> capsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction,
                                          float maxDistance, uint32_t layerMask = kAllLayers,
                                          const Transform* ignore = nullptr);

    // Whether a capsule placed there would overlap a non-trigger collider on the mask (resting
    // against one does not count). Colliders on `ignore` and below it are skipped.
    bool checkCapsule(Vec3 point1, Vec3 point2, float radius, uint32_t layerMask = kAllLayers,
                      const Transform* ignore = nullptr);

    // Brings every Bullet object up to date with the transforms and settings now. The step does it
    // anyway. Queries by themselves see what was moved, reparented, scaled, re-layered, enabled or
    // disabled earlier in the frame; edited collider sizes and body settings reach them at the next
    // step (or after this call).
    void syncTransforms();

    // Counts, for tests and the inspector
    int bodyCount() const { return int(bodies_.size()); }
    int colliderCount() const { return int(colliders_.size()); }

    btDiscreteDynamicsWorld& bulletWorld();

    // Engine internals shared with Bullet callbacks (queries, the vehicle's wheel rays): the record
    // behind each Bullet object's user pointer, and the collider behind a Bullet object (with the
    // child index of a body's compound shape).
    struct Link {
        Collider* collider = nullptr; // a standalone collider; null for a body's own shape
        Rigidbody* body = nullptr;    // the compound's owner, or the body a standalone collider moves with
        uint32_t layerBits = 0;       // layers of the colliders in the object, for queries
    };
    Collider* colliderOf(const btCollisionObject* object, int childIndex) const;

    void onPhysicsStep(float dt) override;
    void onContacts() override;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Bullet;
    struct PairKey {
        uint64_t a = 0, b = 0; // collider handles, a < b
        bool operator==(const PairKey&) const = default;
        bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    // A pair touching after the last step, with the Bullet objects of its manifold: a pair whose
    // objects both slept through the step is carried over without looking at its manifold again.
    struct TouchingPair {
        PairKey key;
        const btCollisionObject* object0 = nullptr;
        const btCollisionObject* object1 = nullptr;
        bool operator<(const TouchingPair& o) const { return key < o.key; }
    };
    struct PendingCollision {
        PairKey pair;
        Vec3 relativeVelocity{0.0f}; // velocity of b minus velocity of a
        int firstContact = 0, contactCount = 0;
    };
    struct PendingContact {
        Vec3 point{0.0f}, normalTowardsA{0.0f, 1.0f, 0.0f};
        float separation = 0.0f;
    };

    // Registration, from the components' onEnable / onDisable
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);

    // The step
    void rebuildStructure();
    void buildStandalone(Collider& collider);
    void buildBody(Rigidbody& body);
    void destroyStandalone(Collider& collider);
    void destroyShape(Collider& collider);
    void syncBody(Rigidbody& body, bool posesEdited);
    void syncBodyFully(Rigidbody& body, bool posesEdited);
    void syncBodyPose(Rigidbody& body);
    void syncPoses(); // what queries need: structure and poses, not settings
    void syncStandalone(Collider& collider);
    void applyBodySettings(Rigidbody& body);
    void writeBack();
    void gatherCollisions();
    void gatherTriggers(bool objectsWentAway);
    struct TriggerWalk;
    static uint32_t childMovesOf(const Rigidbody* body);
    void deliver(const PairKey& pair, int kind, const PendingCollision* collision);

    // Helpers
    // `posesEdited` false: no pose changed anywhere since the last sync, so the scale is as built.
    bool shapeOutdated(Collider& collider, bool posesEdited = true) const;
    uint32_t filterMaskOf(int layer) const;
    void setFilter(btCollisionObject& object, int layer);
    bool fillHit(RaycastHit& hit, const btCollisionObject* object, int part, int triangle, Vec3 point,
                 Vec3 normal, float distance) const;

    World& world_;
    std::unique_ptr<Bullet> bullet_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> triggers_; // colliders with a trigger object of their own
    int pushingStandalone_ = 0;       // standalone objects that move and collide (kinematic, not triggers)
    bool bodiesSettled_ = false;      // every body slept through the last step (none kinematic)
    std::array<uint32_t, 32> layerMasks_;
    bool structureDirty_ = false;
    bool filtersDirty_ = false;
    // World::sceneEdits when the step last mirrored poses, layers and settings, and when a query
    // last mirrored poses (a query leaves body filters and settings to the step).
    uint64_t syncedEdits_ = ~uint64_t(0), queriedEdits_ = ~uint64_t(0);
    Vec3 appliedGravity_{0.0f};
    uint32_t bodyGenerations_ = 0;

    // Contacts: the pairs touching after the last step and the events waiting for onContacts
    std::vector<PairKey> triggerPairs_, triggerPairsNow_;
    std::vector<TouchingPair> collisionPairs_, collisionPairsNow_;
    // Bullet objects or their manifolds went away since the last step: the next gathering looks at
    // every manifold and carries nothing over (the recorded object pointers may dangle).
    bool pairsInvalid_ = true;
    std::vector<PairKey> triggerEnters_, triggerExits_;
    std::vector<PendingCollision> collisionEnters_;
    std::vector<PendingContact> contacts_;
    // What a trigger that never moves touched at the last step, object by object, so that objects
    // which kept still since are not tested again. Beside triggers_, slot for slot.
    struct TriggerMemo {
        struct Candidate {
            const btCollisionObject* object;
            const btCollisionShape* shape;
            int revision;          // Bullet's count of edits to the object (pose, shape)
            uint32_t bodyShapes;   // the body's count of moves of its compound's children
            uint32_t first, count; // its overlaps in `found`
        };
        bool valid = false;
        int revision = 0; // the trigger's own Bullet object
        std::vector<Candidate> candidates;
        std::vector<std::pair<const btCollisionObject*, int>> found;
    };
    std::vector<TriggerMemo> triggerMemos_;
    TriggerMemo triggerMemoNext_;    // filled by the walk, then swapped with the trigger's memo
    bool triggerMemosValid_ = false; // no Bullet object went away since the memos were made
};

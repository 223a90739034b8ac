// World.h — everything one running game (or one test) has: its objects, clock, routines and the
// engine systems. A test creates a fresh World; nothing reaches a hidden global instead.
//
// The frame (step):
//   input -> fixed steps (physics step, fixedUpdate, contact callbacks) -> update -> routines
//   -> tweens -> lateUpdate -> destroys -> render -> end-of-frame routines -> end of frame
#pragma once
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/WorldSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

// Layers: 32 named slots; the first ones are the engine's own.
class Layers {
public:
    Layers();
    // Index of a named layer, or -1 when the name is unknown.
    int nameToLayer(std::string_view name) const;
    const std::string& layerToName(int layer) const;
    // Names a free slot (or renames one); returns the index or -1 when all 32 are taken.
    int define(std::string_view name, int index = -1);
    static uint32_t mask(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    uint32_t getMask(std::initializer_list<std::string_view> names) const;

    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;

private:
    std::string names_[32];
};

class World {
public:
    struct Config {
        float fixedFrameTime = 0.0f; // frame time used instead of the real clock; 0 = real clock
        uint64_t seed = 1;           // seed of the world's random source
    };

    World();
    explicit World(Config config);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose frame or lifecycle callback is running (the innermost, when one world's
    // callback steps another); outside any, the latest created and not yet destroyed. Static
    // access points (RegisteredRef, WorldEvent) reach their world through it, so code running in
    // one world never sees another's objects.
    static World* current();

    // Objects
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // A template that lives outside the running scene: it never runs until instantiated.
    GameObject& createPrototype(std::string name);
    // Deep copy of an object tree with all components; references that point inside the copied
    // tree are pointed at the copies. The copy keeps the original's activeSelf.
    GameObject& instantiate(GameObject& original, Transform* parent = nullptr);
    GameObject& instantiate(GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    // Destroys at the end of the frame (after lateUpdate).
    void destroy(GameObject& object);
    void destroy(Component& component);
    void destroyImmediate(GameObject& object);
    void dontDestroyOnLoad(GameObject& object);

    // Root objects of the running scenes (not prototypes), in creation order.
    std::vector<GameObject*> roots() const;
    // Object by "Root/Child/Grandchild" path, active or not; null when there is none.
    GameObject* find(std::string_view path) const;
    // Every object (not prototypes) in scene order: roots in order, each followed by its tree.
    std::vector<GameObject*> allObjects() const;
    // Every component of type T (or a type extending it) in scene order, and the first of them.
    // A register of the components by kind keeps both to the components of the kinds that match,
    // not a walk of every object.
    template <class T> std::vector<T*> findAll(bool includeInactive = true) const {
        std::vector<Component*>& found = ofKind(typeQuerySlot<T>(), &componentIsA<T>, includeInactive, false);
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found)
            out.push_back(GameObject::as<T>(c));
        return out;
    }
    template <class T> T* findFirst(bool includeInactive = false) const {
        std::vector<Component*>& found = ofKind(typeQuerySlot<T>(), &componentIsA<T>, includeInactive, true);
        return found.empty() ? nullptr : GameObject::as<T>(found.front());
    }

    // Scenes: new objects go into the active scene; unloading destroys a scene's objects except
    // those kept with dontDestroyOnLoad.
    int activeScene() const { return activeScene_; }
    int beginScene();
    void setActiveScene(int scene) { activeScene_ = scene; }
    void unloadScene(int scene);
    void moveToScene(GameObject& object, int scene);
    // A scene built ahead of its activation (an asynchronous load): while held, its root objects
    // stay inactive in hierarchy and none of its components is created (awake) or runs; release
    // activates them. One scene at a time can be held.
    void holdScene(int scene) { heldScene_ = scene; }
    void releaseScene(int scene);
    bool sceneHeld(int scene) const { return scene == heldScene_; }
    // Whether a root object (no parent) of this kind runs: not a prototype, not in a held scene.
    bool rootRuns(const GameObject& root) const { return !root.isPrototype() && !sceneHeld(root.scene()); }

    // Clock
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    void setFixedFrameTime(float seconds) { time_.fixedFrameTime = seconds; }
    // The frame time the clock read for the last frame before it was capped (seconds), and the one
    // the next frame reads instead of the real clock: a replay gives each frame its recorded time.
    float rawFrameTime() const { return rawFrameTime_; }
    void supplyFrameTime(float rawSeconds) { suppliedFrameTime_ = rawSeconds; }
    std::mt19937_64& random() { return random_; }
    float randomRange(float min, float max);    // [min, max]
    int randomRange(int min, int maxExclusive); // [min, maxExclusive)

    // Runs one frame; `frames` runs several.
    void step();
    void step(int frames);
    // Runs frames until `seconds` of unscaled time have passed.
    void runFor(float seconds);
    // Application callbacks: components first, then systems. The application quits once: the
    // quit callbacks run on the first call only, whoever makes it (a quit button, a closed window,
    // the automation protocol, the end of the run).
    void applicationPause(bool paused);
    void applicationQuit();
    bool quitCallbacksRan() const { return quitCallbacksRan_; }
    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

    // Bumped whenever an object's world pose or layer changes: a system that mirrors poses (the
    // physics) knows from one comparison that nothing moved since it last looked.
    uint64_t sceneEdits() const { return sceneEdits_; }

    RoutineScheduler& routines() { return *routines_; }
    Layers& layers() { return layers_; }

    // Engine systems, created on first use with S(World&). Each kind has a slot number of its
    // own, so finding one is an index, not a search through the kinds.
    template <class S> S& system() {
        const size_t slot = systemSlot<S>();
        if (slot < systemsBySlot_.size() && systemsBySlot_[slot])
            return static_cast<S&>(*systemsBySlot_[slot]);
        auto created = std::make_unique<S>(*this);
        S& ref = *created;
        addSystem(slot, std::move(created));
        return ref;
    }
    template <class S> S* findSystem() const {
        const size_t slot = systemSlot<S>();
        return slot < systemsBySlot_.size() ? static_cast<S*>(systemsBySlot_[slot]) : nullptr;
    }
    // Installs a specific implementation (a headless back end, a test double) before first use.
    template <class S> S& installSystem(std::unique_ptr<S> system) {
        S& ref = *system;
        addSystem(systemSlot<S>(), std::move(system));
        return ref;
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct SystemEntry {
        size_t slot;
        std::unique_ptr<WorldSystem> system;
    };
    // The slot of a kind of system, the same in every world; numbered on first use.
    static size_t nextSystemSlot();
    template <class S> static size_t systemSlot() {
        static const size_t slot = nextSystemSlot();
        return slot;
    }
    void addSystem(size_t slot, std::unique_ptr<WorldSystem> system);
    // A system created inside a hook joins the order once the running hook pass is over, so no
    // system of that pass is skipped or run twice.
    template <class F> void forSystems(F&& f) {
        ++iteratingSystems_;
        for (size_t i = 0; i < systemOrder_.size(); ++i)
            f(*systemOrder_[i]);
        if (--iteratingSystems_ == 0 && !pendingSystems_.empty()) joinPendingSystems();
    }
    void joinPendingSystems();

    // Lifecycle of components
    void componentAttached(Component& c);
    void activateTree(GameObject& root);
    void deactivateTree(GameObject& root);
    void componentBecameLive(Component& c);
    void componentLeftLive(Component& c);
    // Takes a component off one phase's call list; `forGood` when its kind has no such hook.
    void leavePhase(Component& c, int phase, bool forGood);
    void runPhase(int phase);
    void runPendingStarts();
    GameObject& adopt(std::unique_ptr<GameObject> object);
    void destroyNow(GameObject& object);
    void destroyRoots(const std::vector<GameObject*>& doomed);
    void destroyComponentNow(Component& c);
    void processDestroys();
    void compactLive();
    void advanceClock();

    // The register of components by their exact kind, and for each kind asked for by findAll or
    // findFirst, which registered kinds are of it.
    using KindTest = ComponentTypeTest;
    void registerComponent(Component& c);
    void unregisterComponent(Component& c);
    // The matching components, filtered as the typed lookups filter and in scene order (only
    // the first when `firstOnly`); valid until the next call.
    std::vector<Component*>& ofKind(size_t querySlot, KindTest test, bool includeInactive,
                                    bool firstOnly) const;
    // Numbers every object of the scenes in scene order, when the hierarchy changed since.
    void numberSceneOrder() const;
    void hierarchyEdited() { ++hierarchyEdits_; }

    Config config_;
    Time time_;
    std::mt19937_64 random_;
    Layers layers_;
    std::unique_ptr<RoutineScheduler> routines_;

    std::vector<std::unique_ptr<GameObject>> objects_; // every object, roots and children
    std::vector<GameObject*> rootOrder_;               // roots in creation order
    std::vector<Component*> live_;                     // live components; null holes compacted later
    bool liveHoles_ = false;
    // Per phase (fixedUpdate, update, lateUpdate), the live components whose kind overrides it,
    // in the order they became live.
    std::vector<PhaseSlot> phases_[3];
    bool phaseHoles_[3] = {false, false, false};
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;

    std::vector<SystemEntry> systems_;        // creation order
    std::vector<WorldSystem*> systemsBySlot_; // by slot; null where this world has none
    std::vector<WorldSystem*> systemOrder_;
    std::vector<WorldSystem*> pendingSystems_;
    int iteratingSystems_ = 0;

    struct Kind {
        std::vector<Component*> members;
    };
    std::vector<Kind> kinds_;
    std::unordered_map<std::type_index, uint32_t> kindOfType_;
    struct KindQuery {
        size_t checked = 0;              // kinds_ looked at so far
        std::vector<uint32_t> undecided; // kinds looked at while they had no member to test
        std::vector<uint32_t> matching;
    };
    mutable std::vector<KindQuery> kindQueries_; // by query slot
    // By query slot and kind, whether the kind is of the type asked for: 0 not asked yet, 1 yes, 2 no.
    mutable std::vector<std::vector<uint8_t>> kindIsA_;
    mutable std::vector<Component*> found_;
    uint64_t hierarchyEdits_ = 1;     // bumped when an object joins, leaves or moves in the tree
    mutable uint64_t numberedAt_ = 0; // the hierarchyEdits_ the scene order was numbered at

    uint64_t sceneEdits_ = 0;
    double fixedAccumulator_ = 0.0;
    int activeScene_ = 0;
    int nextScene_ = 1;
    int heldScene_ = -2; // no scene
    bool quitRequested_ = false;
    bool quitCallbacksRan_ = false;
    std::chrono::steady_clock::time_point lastFrame_{};
    bool firstFrame_ = true;
    float rawFrameTime_ = 0.0f;
    float suppliedFrameTime_ = -1.0f; // none
};

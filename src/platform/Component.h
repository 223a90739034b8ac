// Component.h — the base of every behaviour attached to a game object, with the hooks the world
// calls at fixed moments of the frame (see World.h for the order).
#pragma once
#include "platform/Fields.h"
#include "platform/Object.h"
#include "platform/Routine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
struct PhaseSlot;

// The typed lookups (getComponent, findAll, ...) ask once per kind of component whether it is of
// the type they look for, and keep the answer: a number for each type looked for, the same in
// every world, and the test itself.
size_t nextTypeQuerySlot();
template <class T> size_t typeQuerySlot() {
    static const size_t slot = nextTypeQuerySlot();
    return slot;
}
template <class T> bool componentIsA(const Component* c) {
    return dynamic_cast<const T*>(c) != nullptr;
}
using ComponentTypeTest = bool (*)(const Component*);

// Calls one phase's hook on the components of one kind that stand in a row in the phase's call
// list from `first` on; returns where the row ends.
using PhaseRun = size_t (*)(int phase, std::vector<PhaseSlot>& list, size_t first);

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    // Enabled switch of this component alone; hooks run only while enabled and the object is active.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }

    // Timed routines run on this component; they stop when its object is deactivated or destroyed.
    // Starting runs the routine at once up to its first wait.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);
    void stopAllRoutines();

    // Reflection, given by FIELDS and BINDABLE in each concrete component.
    virtual const char* typeName() const { return "Component"; }
    // The type is `name` or extends a listed type of that name (Collectable for a SmartTV).
    virtual bool isA(std::string_view name) const { return name == typeName(); }
    virtual void reflect(FieldSink&) {}
    virtual Component* cloneComponent() const { return nullptr; }
    virtual bool invokeBindable(std::string_view name, const Json& args, Json& result, std::string& error) {
        return invokeBaseBindable(name, args, result, error);
    }
    virtual void listBindables(std::vector<std::string>&) const {}

    // Delivery of the engine's callbacks; each checks that the component is live.
    void sendTriggerEnter(Collider& other);
    void sendTriggerExit(Collider& other);
    void sendCollisionEnter(const Collision& collision);
    void sendAnimatorIK(int layer);

    // Set by the UI base class, so the canvas walk finds its behaviours without a cast per component.
    bool isUiBehaviour() const { return uiBehaviour_; }

protected:
    // The hooks, at the moments their names give. The three per-frame ones are never called from
    // an override: their base versions tell the world this kind of component does not use that
    // phase, and the world then stops calling it there.
    virtual void awake() {}                           // created (or first activated when created inactive)
    virtual void onEnable() {}                        // became enabled and active
    virtual void start() {}                           // before the first update, while live
    virtual void update() { skipPhase(kUpdate); }     // every frame
    virtual void fixedUpdate() { skipPhase(kFixed); } // every physics step
    virtual void lateUpdate() { skipPhase(kLate); }   // every frame after tweens
    virtual void onDisable() {}                       // disabled or deactivated
    virtual void onDestroy() {}                       // destroyed (only when awake ran)
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onApplicationPause(bool) {}
    virtual void onApplicationQuit() {}
    virtual void onAnimatorIK(int) {}

    bool invokeBaseBindable(std::string_view name, const Json& args, Json& result, std::string& error);

private:
    friend class GameObject;
    friend class World;
    friend class UiBehaviour;
    friend struct PhaseSlot;

    // The per-frame phases, each with its own call list in the world.
    enum Phase : uint8_t { kFixed, kUpdate, kLate, kPhases };
    void skipPhase(Phase phase);
    static size_t runVirtualHooks(int phase, std::vector<PhaseSlot>& list, size_t first);

    GameObject* owner_ = nullptr;
    bool enabled_ = true;                        // the component's own switch
    bool awoken_ = false;                        // awake has run
    bool started_ = false;                       // start has run
    bool live_ = false;                          // onEnable ran and onDisable has not since
    bool destroying_ = false;                    // destroy requested, happens at the end of the frame
    int32_t liveIndex_ = -1;                     // slot in the world's live list while live
    bool ranRoutines_ = false;                   // has started a routine: stopping needs the scheduler
    bool uiBehaviour_ = false;                   // derives from UiBehaviour
    uint8_t skippedPhases_ = 0;                  // bit per Phase this kind does not override
    int32_t phaseIndex_[kPhases] = {-1, -1, -1}; // slots in the world's phase lists while live
    // How the world calls this component's frame hooks: through the virtual table, or, for a kind
    // added by its own type (see addComponent), directly over a row of components of that kind.
    PhaseRun phaseRun_ = &Component::runVirtualHooks;
    int32_t kind_ = -1;      // the world's register of components by kind: which kind
    int32_t kindIndex_ = -1; // and where in it
};

// An entry of a phase's call list. `started` mirrors the component's, so a row of components
// whose hook does nothing is passed over without touching them.
struct PhaseSlot {
    static constexpr int kFixed = Component::kFixed, kUpdate = Component::kUpdate, kLate = Component::kLate;
    Component* component = nullptr; // null once it left the list (compacted at the end of the frame)
    PhaseRun run = nullptr;
    bool started = false;

    // The row of `list` from `first` that shares its run, `call` on each started component of it.
    // Indexed anew each time: a hook may append to the list or take components off it.
    template <class Call> static size_t runRow(std::vector<PhaseSlot>& list, size_t first, Call call) {
        const PhaseRun run = list[first].run;
        size_t i = first;
        do {
            if (Component* c = list[i].component; c && list[i].started) call(c);
            ++i;
        } while (i < list.size() && list[i].run == run);
        return i;
    }
};

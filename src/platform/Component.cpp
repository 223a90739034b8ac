#include "platform/Component.h"

#include <atomic>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

size_t nextTypeQuerySlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), uiBehaviour_(other.uiBehaviour_),
      skippedPhases_(other.skippedPhases_), phaseRun_(other.phaseRun_) {}

Component::~Component() {
    if (owner_ && ranRoutines_) owner_->world().routines().stopAllOf(*this);
}

Transform& Component::transform() const {
    return owner_->transform();
}

World& Component::world() const {
    return owner_->world();
}

void Component::skipPhase(Phase phase) {
    if (owner_) owner_->world().leavePhase(*this, phase, true);
}

size_t Component::runVirtualHooks(int phase, std::vector<PhaseSlot>& list, size_t first) {
    if (phase == kFixed) return PhaseSlot::runRow(list, first, [](Component* c) { c->fixedUpdate(); });
    if (phase == kUpdate) return PhaseSlot::runRow(list, first, [](Component* c) { c->update(); });
    return PhaseSlot::runRow(list, first, [](Component* c) { c->lateUpdate(); });
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The switch is already stored, but the world hears of it only while the object is active.
    if (!owner_ || !owner_->activeInHierarchy() || destroying_) return;
    if (enabled && !live_)
        owner_->world().componentBecameLive(*this);
    else if (!enabled && live_)
        owner_->world().componentLeftLive(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!owner_ || !owner_->activeInHierarchy()) {
        Log::warning("Routine couldn't be started because the game object '" +
                     (owner_ ? owner_->name() : std::string("?")) + "' is inactive");
        return {};
    }
    // Set before starting, because the routine runs at once and may itself call stopAllRoutines,
    // which tests this flag.
    ranRoutines_ = true;
    return owner_->world().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle& handle) {
    if (owner_ && handle) owner_->world().routines().stop(handle);
    handle = {};
}

void Component::stopAllRoutines() {
    if (owner_ && ranRoutines_) owner_->world().routines().stopAllOf(*this);
}

void Component::sendTriggerEnter(Collider& other) {
    // enabled_ is not tested: a switched-off component on an active object still gets this
    // callback, unlike onAnimatorIK, which needs live_.
    if (owner_ && owner_->activeInHierarchy() && awoken_ && !destroying_) onTriggerEnter(other);
}

void Component::sendTriggerExit(Collider& other) {
    if (owner_ && owner_->activeInHierarchy() && awoken_ && !destroying_) onTriggerExit(other);
}

void Component::sendCollisionEnter(const Collision& collision) {
    if (owner_ && owner_->activeInHierarchy() && awoken_ && !destroying_) onCollisionEnter(collision);
}

void Component::sendAnimatorIK(int layer) {
    if (live_) onAnimatorIK(layer);
}

bool Component::invokeBaseBindable(std::string_view name, const Json&, Json&, std::string& error) {
    error = "no bindable method '" + std::string(name) + "' on " + typeName();
    return false;
}

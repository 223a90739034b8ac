#include "vehicle/Finish.h"

#include "core/GamePrefs.h"
#include "flow/GamePlayManager.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

namespace {
bool named(const GameObject& o, const char* part) {
    return o.name().find(part) != std::string::npos;
}
} // namespace

void Finish::failLevel() {
    if (GamePlayManager* manager = GamePlayManager::instance.get())
        manager->startRoutine(manager->failedDelay());
}

void Finish::playerFellIn() {
    if (GameObject* splash = waterEffect.get()) splash->setActive(true);
    failLevel();
}

void Finish::onTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    if (o.compareTag(kPlayerTag)) playerFellIn();
    if (named(o, kHeliName)) failLevel();
    if (named(o, kTankName)) failLevel();
}

void Finish::onCollisionEnter(const Collision& collision) {
    const GameObject* o = collision.gameObject.get();
    if (!o) return;
    if (o->compareTag(kPlayerTag)) playerFellIn();
    const bool machinesLevel = _GamePrefs::GetCurrentLevelNumber() == kMachinesLevel;
    if (named(*o, kHeliName) && machinesLevel) failLevel();
    if (named(*o, kTankName) && machinesLevel) failLevel();
}

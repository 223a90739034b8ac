#include "vehicle/ExitCar.h"

#include "core/GlobalFlags.h"
#include "core/Interactor.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "vehicle/Enter.h"

void ExitCar::onEnable() {
    nextDayToken_ = TimeManagerShared::startNextDay.subscribe([this] { DayEnd(); });
}

void ExitCar::onDisable() {
    TimeManagerShared::startNextDay.unsubscribe(nextDayToken_);
}

void ExitCar::onTriggerEnter(Collider& other) {
    Enter* car = other.gameObject().getComponent<Enter>();
    if (!car || isExit) return;
    isExit = true;
    if (Interactor* player = car->GetPlayer())
        if (const Transform* exitPos = playerExitPos.get()) {
            player->transform().setPosition(exitPos->position());
            player->transform().setEulerAngles(exitPos->eulerAngles());
        }
    car->LeaveCar();
    if (GameObject* marker = particleEffect.get()) marker->setActive(false);
}

void ExitCar::DayEnd() {
    isExit = false;
    if (GameObject* marker = particleEffect.get()) marker->setActive(true);
}

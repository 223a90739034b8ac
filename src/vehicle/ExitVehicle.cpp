#include "vehicle/ExitVehicle.h"

#include "platform/GameObject.h"

namespace {
void show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}
} // namespace

void ExitVehicle::onClickExitButton() {
    if (!onExitVehicle.in(world()).hasSubscribers()) return;
    show(ExitButton, false);
    GameObject* dummy = dummyVehicle.get();
    if (dummy) dummy->transform().setPositionAndRotation(transform().position(), transform().rotation());
    show(vehicleCam, false);
    show(vehicleController, false);
    show(dummyVehicle, true);
    if (dummy) onExitVehicle.in(world()).raise(*dummy);
    gameObject().setActive(false);
}

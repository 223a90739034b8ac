#include "levels/TruckCab.h"

#include "core/GamePlayReferences.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Rigidbody.h"
#include "platform/player/FirstPersonController.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/CarController.h"
#include "story/Level.h"

namespace {
void show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}
void reportTask() {
    if (Level* level = Level::instance.get()) level->taskComplete();
}
} // namespace

void TruckCab::SetFocus(Interactor& who) {
    if (seated || who.isPicked) return;
    show(interactButton, true);
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->ShowText(promptText);
}

void TruckCab::RemoveFocus(Interactor& who) {
    show(interactButton, false);
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->HideText();
}

void TruckCab::Interact(Interactor& who) {
    if (seated || who.isPicked) return; // nobody climbs in with full hands
    RemoveFocus(who);
    driver = who;
    seated = true;
    who.gameObject().setActive(false);
    if (GamePlayReferences* refs = GamePlayReferences::Instance.get()) refs->Player = driverSeat;
    world().system<Minimap>().setTarget(&gameObject());
    if (CarController* truck = car.get())
        if (Rigidbody* body = truck->rigidbody()) body->isKinematic = false;
    useDrivingControls(true);
}

void TruckCab::GetOut() {
    if (!seated) return;
    seated = false;
    useDrivingControls(false);
    if (CarController* truck = car.get()) {
        truck->killEngine();
        if (Rigidbody* body = truck->rigidbody()) body->isKinematic = true; // parked where it stopped
    }
    Interactor* who = driver.get();
    driver.reset();
    if (!who) return;
    GameObject& walker = who->gameObject();
    const Transform& t = transform();
    const Vec3 door = t.position() + t.rotation() * doorOffset;
    walker.setActive(true);
    const float yaw = t.eulerAngles().y;
    if (FirstPersonController* feet = walker.getComponent<FirstPersonController>())
        feet->teleport({door.x, 0.0f, door.z}, math::fromEuler(Vec3(0.0f, yaw, 0.0f)));
    else
        walker.transform().setPosition({door.x, 0.0f, door.z});
    if (GamePlayReferences* refs = GamePlayReferences::Instance.get()) refs->Player = walker;
    world().system<Minimap>().setTarget(&walker);
}

void TruckCab::useDrivingControls(bool driving) {
    show(driveCamera, driving);
    show(driveControls, driving);
    show(onFootControls, !driving);
    if (CarController* truck = car.get()) {
        if (driving)
            truck->startEngine();
        else
            truck->killEngine();
    }
}

void TruckCab::update() {
    if (!seated) return;
    // The level takes the controls away for cut-scenes and results: the driving controls and the
    // engine go with them.
    const Canvas* play = playControls.get();
    const bool playing = play && play->enabled() && world().time().timeScale > 0.0f;
    if (GameObject* controls = driveControls.get())
        if (Canvas* canvas = controls->getComponent<Canvas>()) canvas->setEnabled(playing);
    if (CarController* truck = car.get()) {
        if (playing && !truck->IsEngineOn()) truck->startEngine();
        if (!playing && truck->IsEngineOn()) truck->killEngine();
    }
}

void RideGoal::update() {
    const TruckCab* truck = cab.get();
    if (reached || !truck || !truck->seated) return;
    reached = true;
    reportTask();
}

void TruckJob::Done() {
    gameObject().setActive(false);
    show(getOut, true);
    reportTask();
}

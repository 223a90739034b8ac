#include "vehicle/Enter.h"

#include "ads/InterAd.h"
#include "core/Instruction.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "core/SavedKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Rigidbody.h"
#include "platform/player/FirstPersonController.h"
#include "platform/vehicle/CarController.h"

namespace {
void show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}
} // namespace

void Enter::start() {
    if (CarController* car = carController.get()) car->killEngine();
}

void Enter::SetFocus(Interactor& interactor) {
    if (interactor.isPicked) return;
    show(interactButton, true);
    if (PromptTextUI* prompt = interactor.promptUI.get()) prompt->ShowText(promptText);
}

void Enter::RemoveFocus(Interactor& interactor) {
    if (PromptTextUI* prompt = interactor.promptUI.get()) prompt->HideText();
    show(interactButton, false);
}

bool Enter::isRidden() const {
    const Interactor* player = playerInteractor.get();
    return player && player->transform().parent() == &transform();
}

// Parked: engine off and the body kinematic, so nothing pushes it; driven: the other way round.
void Enter::park(bool parked) {
    show(driveCamera, !parked);
    show(driveControls, !parked);
    CarController* car = carController.get();
    if (!car) return;
    if (parked)
        car->killEngine();
    else
        car->startEngine();
    if (Rigidbody* body = car->rigidbody()) {
        body->isKinematic = parked;
        if (parked) {
            body->velocity = Vec3(0.0f);
            body->angularVelocity = Vec3(0.0f);
        }
    }
}

void Enter::Interact(Interactor& interactor) {
    if (interactor.isPicked) return;
    playerInteractor = interactor;
    show(interactor.playerController, false);
    interactor.gameObject().setActive(false);
    interactor.transform().setParent(&transform());
    world().system<Minimap>().setTarget(&gameObject());
    park(false);
    RemoveFocus(interactor);
    Instruction::ShowInst(kInstruction);
}

void Enter::LeaveCar() {
    if (Interactor* player = playerInteractor.get()) {
        show(player->playerController, true);
        player->transform().setParent(nullptr);
        player->gameObject().setActive(true);
        // Upright on the spot it was put: the walking controller takes over from there.
        if (auto* walker = player->gameObject().getComponent<FirstPersonController>())
            walker->teleport(player->transform().position(), player->transform().rotation());
        world().system<Minimap>().setTarget(&player->gameObject());
    }
    park(true);
    const Prefs& prefs = world().system<Prefs>();
    if (canShowAd && prefs.getInt(SavedKeys::CurrentDayIndex, 0) > kLastDayWithoutAd) {
        canShowAd = false;
        InterAd::ShowInterAd();
        startRoutine(DelayAd());
    }
}

Routine Enter::DelayAd() {
    co_await wait(kAdPauseSeconds);
    canShowAd = true;
}

#include "store/Doors.h"

#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "platform/GameObject.h"
#include "platform/Registered.h"
#include "platform/World.h"
#include "platform/tween/Tweens.h"

namespace {
// With the center at the origin and forward along +Z, a position at z = -2 gives -2 and counts as
// behind. A point exactly in the door plane counts as in front.
bool behind(Vec3 center, Vec3 forward, Vec3 position) {
    return glm::dot(position - center, forward) < 0.0f;
}
void swing(World& world, Transform* leaf, Vec3 euler) {
    if (leaf) world.system<Tweens>().localRotate(*leaf, euler, Doors::kSwingSeconds);
}
void showPrompt(Interactor& who, const std::string& text) {
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->ShowText(text);
}
void hidePrompt(Interactor& who) {
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->HideText();
}
} // namespace

void Doors::start() {
    doorCenter = transform().position();
    world().system<Registered<StoreDoors>>().object = *this;
}

bool Doors::DoorToOpenWhichSide(const Transform& player) const {
    return behind(doorCenter, transform().forward(), player.position());
}

void Doors::Interact(Interactor& who) {
    OpenFrom(who.transform().position());
}

void Doors::OpenFrom(Vec3 position) {
    // A repeated call must not swing open leaves again for someone now on the other side.
    if (isDoorOpen) return;
    const bool back = behind(doorCenter, transform().forward(), position);
    swing(world(), leftDoor.get(), {0, back ? -120.0f : 120.0f, 0});
    swing(world(), rightDoor.get(), {0, back ? 120.0f : -120.0f, 0});
    isDoorOpen = true;
    promptText = "Close";
}

void Doors::CloseDoor() {
    swing(world(), leftDoor.get(), {0, 0, 0});
    swing(world(), rightDoor.get(), {0, 0, 0});
    isDoorOpen = false;
    promptText = "Open";
}

void Doors::SetFocus(Interactor& who) {
    // No prompt while open, because interacting would do nothing then.
    if (!isDoorOpen) showPrompt(who, promptText);
}

void Doors::RemoveFocus(Interactor& who) {
    hidePrompt(who);
}

void Door::start() {
    if (Transform* leaf = door.get()) doorCenter = leaf->position();
}

// Uses the leaf's own forward, which turns with it, so the answer depends on the leaf's current
// angle. Without a leaf it is false.
bool Door::DoorToOpenWhichSide(const Transform& player) const {
    const Transform* leaf = door.get();
    return leaf && behind(doorCenter, leaf->forward(), player.position());
}

void Door::Interact(Interactor& who) {
    if (isDoorOpen) {
        swing(world(), door.get(), {0, 90, 0});
        isDoorOpen = false;
        promptText = "Open";
    } else {
        OpenFrom(who.transform().position());
    }
}

void Door::OpenFrom(Vec3 position) {
    const Transform* leaf = door.get();
    if (isDoorOpen || !leaf) return;
    swing(world(), door.get(), {0, behind(doorCenter, leaf->forward(), position) ? 0.0f : 180.0f, 0});
    isDoorOpen = true;
    promptText = "Close";
}

void Door::SetFocus(Interactor& who) {
    showPrompt(who, promptText);
}

void Door::RemoveFocus(Interactor& who) {
    hidePrompt(who);
}

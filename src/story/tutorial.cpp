#include "story/tutorial.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"

#include <string>

RegisteredRef<tutorial> tutorial::instance;

void tutorial::show(size_t index, const std::vector<Ref<GameObject>>& list, bool shown) {
    if (index >= list.size()) return;
    if (GameObject* o = list[index].get()) o->setActive(shown);
}

void tutorial::awake() {
    if (GameObject* o = origControls.get()) o->setActive(false);
    if (GameObject* o = tutControls.get()) o->setActive(true);
}

void tutorial::start() {
    instance = *this;
    if (buttons.size() < size_t(kTaughtButtons) || texts.size() <= size_t(kTaughtButtons))
        Log::error("tutorial '" + gameObject().name() + "' needs four buttons and five texts");
    for (size_t i = 0; i < buttons.size(); ++i)
        show(i, buttons, false);
    show(0, buttons, true);
    show(0, texts, true);
}

void tutorial::buttonPressed(int32_t i) {
    if (i < 0 || size_t(i) >= buttons.size()) {
        Log::error("tutorial: no button " + std::to_string(i));
        return;
    }
    isPressed = true;
    GameObject* button = buttons[size_t(i)].get();
    if (!button) return;
    if (PressEvent* press = button->getComponent<PressEvent>()) world().destroy(*press);
    // The highlight animation goes with the press event.
    if (Animator* highlight = button->getComponent<Animator>()) world().destroy(*highlight);
}

void tutorial::update() {
    if (count >= kTaughtButtons) return;
    if (isPressed) timePassed += world().time().deltaTime;
    if (timePassed < kStepSeconds) return;
    ++count;
    if (count < kTaughtButtons) {
        show(size_t(count), buttons, true);
        show(size_t(count - 1), texts, false);
        show(size_t(count), texts, true);
        timePassed = 0.0f;
        isPressed = false;
        return;
    }
    show(size_t(kTaughtButtons - 1), texts, false);
    show(size_t(kTaughtButtons), texts, true);
    for (size_t b = size_t(kTaughtButtons); b < buttons.size(); ++b)
        show(b, buttons, true);
}

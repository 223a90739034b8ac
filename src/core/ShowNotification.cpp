#include "core/ShowNotification.h"

#include "core/Notification.h"
#include "platform/GameObject.h"
#include "platform/Registered.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

void ShowNotification::awake() {
    world().system<Registered<ShowNotification>>().object = *this;
    rectTransform = gameObject().getComponent<RectTransform>();
    if (RectTransform* rect = rectTransform.get()) startPos = Vec3(rect->anchoredPosition, 0.0f);
    image = gameObject().getComponent<Image>();
    if (Transform* second = transform().child(1)) childImage = second->gameObject().getComponent<Image>();
    for (Transform* child : transform().children())
        if (Label* label = child->gameObject().getComponentInChildren<Label>(true)) {
            text = *label;
            break;
        }
    if (Image* i = image.get()) i->setEnabled(true);
    if (Image* i = childImage.get()) i->setEnabled(true);
    if (Label* l = text.get()) l->setEnabled(true);
    gameObject().setActive(false);
}

void ShowNotification::StartMovingAndFading(const std::string& notice) {
    if (Image* i = image.get()) i->setColor({1, 0, 0, 1});
    if (Label* l = text.get()) {
        l->setColor({1, 1, 1, 1});
        l->text = notice;
    }
    if (RectTransform* rect = rectTransform.get()) rect->anchoredPosition = Vec2(startPos);
    gameObject().setActive(true);
    startRoutine(fadeAfterDelay());
}

Routine ShowNotification::fadeAfterDelay() {
    co_await wait(timeToStart);
    isFading = true;
    fadeTime = 0.0f;
}

void ShowNotification::update() {
    if (!isFading) return;
    const float dt = world().time().deltaTime;
    if (RectTransform* rect = rectTransform.get()) rect->anchoredPosition.y += speed * dt;
    // Progress is a fraction of the fade: with fadeDuration 2, a 0.5 s frame adds 0.25. A duration
    // of 0 or less adds 1, which avoids the division and ends the fade in one frame.
    fadeTime += fadeDuration > 0.0f ? dt / fadeDuration : 1.0f;
    setAlpha(math::lerp(1.0f, 0.0f, std::clamp(fadeTime, 0.0f, 1.0f)));
    if (fadeTime >= 1.0f) {
        isFading = false;
        gameObject().setActive(false); // also drops a pending delay of a second notice
    }
}

void ShowNotification::setAlpha(float alpha) {
    if (Image* i = image.get()) {
        Color c = i->color();
        c.a = alpha;
        i->setColor(c);
    }
    if (Label* l = text.get()) {
        Color c = l->color();
        c.a = alpha;
        l->setColor(c);
    }
}

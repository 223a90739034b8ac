/*
 * Plays a tween on release and runs the button's click handlers after it. The press only records a
 * frame; the release sets the lock shared by these buttons, starts the chosen effect and a routine
 * that waits in real time, then unlocks and invokes the handlers. The effects return to the scale
 * and colour recorded at start, so start must run before a release.
 */
#include "uifx/PressEffect.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <utility>

void PressEffect::start() {
    // The flag is static and outlives any one button, so a lock left by an earlier button is
    // cleared here.
    canPress = true;
    Button* own = gameObject().getComponent<Button>();
    button = own ? Ref<Button>(*own) : Ref<Button>();
    initialScale = transform().localScale();
    // The handlers are moved out and a fresh event put in their place, so the button's own click
    // no longer reaches them; only delayedClick does.
    if (own) {
        buttonClickedEvent = std::move(own->onClick);
        own->onClick = UiEvent<>();
    }
    Image* image = gameObject().getComponent<Image>();
    buttonImage = image ? Ref<Image>(*image) : Ref<Image>();
    if (image) initialColor = image->color();
}

void PressEffect::onPointerDown(const PointerEvent&) {
    if (canPress) _lastPressedFrame = float(world().time().frameCount);
}

void PressEffect::onPointerUp(const PointerEvent&) {
    // With no press recorded yet, a release is dropped from frame 5 on.
    if (_lastPressedFrame == -1.0f && world().time().frameCount >= 5) return;
    canPress = false;
    play();
    ++pendingClicks_;
    startRoutine(delayedClick());
}

Routine PressEffect::delayedClick() {
    co_await waitRealtime(kClickDelay);
    // The count and the lock are settled before the handlers run: if one of them hides this
    // button, onDisable finds nothing pending.
    --pendingClicks_;
    canPress = true;
    buttonClickedEvent.invoke();
}

// A button hidden while its click is pending loses that click with its routines; every other
// press-effect button must not stay locked for it.
void PressEffect::onDisable() {
    // Unlocks only for a click of its own; hiding an idle button leaves another button's lock
    // alone.
    if (pendingClicks_ > 0) canPress = true;
    pendingClicks_ = 0;
}

void PressEffect::play() {
    // A value outside the enum plays nothing, yet the click still follows.
    switch (effect) {
    case Effect::ScaleDown:
        ApplyScaleDownEffect();
        break;
    case Effect::Shake:
        ApplyShakeEffect();
        break;
    case Effect::ColorChange:
        ApplyColorChangeEffect();
        break;
    case Effect::Rotate:
        ApplyRotateEffect();
        break;
    case Effect::ScaleUp:
        ApplyScaleUpEffect();
        break;
    case Effect::Fade:
        ApplyFadeEffect();
        break;
    case Effect::Pulse:
        ApplyPulseEffect();
        break;
    case Effect::ColorFlash:
        ApplyColorFlashEffect();
        break;
    case Effect::RotateAndScale:
        ApplyRotateAndScaleEffect();
        break;
    }
}

// The way back aims at the recorded scale, not the current one, so a press during an earlier
// animation cannot make the size drift.
void PressEffect::scaleThereAndBack(Vec3 there, float half) {
    Tweens& tweens = world().system<Tweens>();
    tweens.sequence()
        .append(tweens.scale(transform(), there, half))
        .append(tweens.scale(transform(), initialScale, half));
}

void PressEffect::colorThereAndBack(Color there, float half) {
    Image* image = buttonImage.get();
    if (!image) return; // no image: only the click is delayed
    Tweens& tweens = world().system<Tweens>();
    tweens.sequence()
        .append(tweens.color(*image, there, half))
        .append(tweens.color(*image, initialColor, half));
}

void PressEffect::ApplyScaleDownEffect() {
    // Subtracts a fixed amount per axis, so a scale of 1 dips to 0.75 and a scale of 2 to 1.75.
    scaleThereAndBack(initialScale - Vec3(0.25f), effectDuration / 2.0f);
}

void PressEffect::ApplyShakeEffect() {
    world().system<Tweens>().shakeScale(transform(), effectDuration, 1.0f, 10, 90.0f, true);
}

void PressEffect::ApplyColorChangeEffect() {
    colorThereAndBack(Color{1.0f, 0.0f, 0.0f, 1.0f}, effectDuration / 2.0f);
}

void PressEffect::ApplyRotateEffect() {
    Tweens& tweens = world().system<Tweens>();
    const Vec3 turned = transform().localEulerAngles() + Vec3(0.0f, 0.0f, 15.0f);
    tweens.sequence()
        .append(tweens.localRotate(transform(), turned, effectDuration / 2.0f))
        .append(tweens.localRotate(transform(), Vec3(0.0f), effectDuration / 2.0f));
}

void PressEffect::ApplyScaleUpEffect() {
    scaleThereAndBack(initialScale * 1.2f, effectDuration / 2.0f);
}

void PressEffect::ApplyFadeEffect() {
    Image* image = buttonImage.get();
    if (!image) return;
    Tweens& tweens = world().system<Tweens>();
    tweens.sequence()
        .append(tweens.fade(*image, 0.5f, effectDuration / 2.0f))
        .append(tweens.fade(*image, 1.0f, effectDuration / 2.0f));
}

void PressEffect::ApplyPulseEffect() {
    scaleThereAndBack(initialScale * 1.1f, effectDuration / 2.0f);
}

void PressEffect::ApplyColorFlashEffect() {
    // Quarter legs make the flash half as long as the other effects: 0.25 s gives two legs of
    // 0.0625 s.
    colorThereAndBack(Color{1.0f, 0.92156863f, 0.015686275f, 1.0f}, effectDuration / 4.0f);
}

void PressEffect::ApplyRotateAndScaleEffect() {
    Tweens& tweens = world().system<Tweens>();
    const float half = effectDuration / 2.0f;
    const Vec3 turned = transform().localEulerAngles() + Vec3(0.0f, 0.0f, 45.0f);
    // Each join pairs a scale with the rotation appended before it, giving two legs that turn and
    // scale together.
    tweens.sequence()
        .append(tweens.localRotate(transform(), turned, half))
        .join(tweens.scale(transform(), initialScale * 1.2f, half))
        .append(tweens.localRotate(transform(), Vec3(0.0f), half))
        .join(tweens.scale(transform(), initialScale, half));
}

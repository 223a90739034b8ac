/*
 * Swings the object about its local x axis in pairs of eased tweens, each pair smaller than the
 * last until the angle reaches zero, then restores the resting rotation. Enabling starts it afresh
 * and disabling kills the tween.
 */
#include "uifx/PendulumEffect.h"

#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

// The resting rotation is taken before the first swing starts, so the first swing keeps the
// object's own y and z angles too.
void PendulumEffect::onEnable() {
    // Recorded once, so enabling again after an interrupted swing does not take a tilted pose as
    // the resting one.
    if (!recorded_) startRot = transform().localEulerAngles();
    recorded_ = true;
    StartPendulumEffect();
}

void PendulumEffect::onDisable() {
    world().system<Tweens>().kill(transform());
}

void PendulumEffect::StartPendulumEffect() {
    // The old loop and tween end first; otherwise two would drive the same rotation.
    stopRoutine(swinging_);
    world().system<Tweens>().kill(transform());
    elapsedTime = 0.0f;
    swinging_ = startRoutine(swing());
}

Routine PendulumEffect::swing() {
    Tweens& tweens = world().system<Tweens>();
    while (true) {
        // A zero swingDuration would never advance elapsedTime, so it ends the loop at once.
        if (elapsedTime >= totalDuration || !(swingDuration > 0.0f)) {
            transform().setLocalEulerAngles(startRot);
            co_return;
        }
        // The factor 1.5 brings the angle to zero after two thirds of totalDuration: starting from
        // 30 degrees, one third of the way in gives 15.
        const float fraction = std::clamp(elapsedTime / totalDuration * 1.5f, 0.0f, 1.0f);
        const float angle = initialSwingAngle + (0.0f - initialSwingAngle) * fraction;
        const float half = swingDuration / 2.0f;
        Transform& t = transform();
        const Vec3 back{-angle, startRot.y, startRot.z};
        tweens.localRotate(t, Vec3(angle, startRot.y, startRot.z), half)
            .setEase(Ease::InOutSine)
            .onComplete(
                [&tweens, &t, back, half] { tweens.localRotate(t, back, half).setEase(Ease::InOutSine); });
        elapsedTime += swingDuration;
        co_await wait(swingDuration);
    }
}

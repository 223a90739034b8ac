#include "uifx/ScaleEffect.h"

#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/tween/Tweens.h"

void ScaleEffect::onEnable() {
    if (!recorded_) restScale_ = transform().localScale();
    recorded_ = true;
    world()
        .system<Tweens>()
        .scale(transform(), targetScale, speed)
        .setEase(Ease::Linear)
        .setLoops(-1, Loop::Yoyo);
}

// Hidden, the pulse stops and the scale goes back to rest: shown again it pulses from there, not
// from wherever it was cut off (and never with two pulses at once).
void ScaleEffect::onDisable() {
    world().system<Tweens>().kill(transform());
    transform().setLocalScale(restScale_);
}

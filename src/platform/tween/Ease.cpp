/*
 * Maps linear progress to eased progress with one closed formula per shape and no stored state, so
 * the same input gives the same result in any order of calls.
 */
#include "platform/tween/Ease.h"

#include "platform/Math.h"

#include <cmath>

namespace {
// Four parabolas joined where each reaches 1. As n equals d squared, the first gives n * (1/d)^2 =
// 1 at t = 1/d; the later ones dip to 0.75, 0.9375 and 0.984375 between contacts.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace

float evaluateEase(Ease ease, float t) {
    constexpr float back = 1.70158f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        const float u = 1.0f - t;
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    }
    case Ease::InSine:
        return 1.0f - std::cos(t * math::kPi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * math::kPi * 0.5f);
    case Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(t * math::kPi));
    case Ease::InBack:
        // Negative until t is about 0.63, which is the pull back: t = 0.5 gives about -0.088.
        // OutBack mirrors it and gives about 1.088 there.
        return t * t * ((back + 1.0f) * t - back);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + u * u * ((back + 1.0f) * u + back);
    }
    case Ease::OutBounce:
        return outBounce(t);
    }
    return t;
}

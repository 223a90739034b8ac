// Ease.h — the shapes a tween's progress can follow, from 0 at its start to 1 at its end.
#pragma once

enum class Ease {
    Linear,
    InQuad,
    OutQuad, // the default: quick start, gentle landing
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,  // pulls back a little before going
    OutBack, // overshoots a little and settles
    OutBounce,
};

// Eased progress for linear progress `t` in [0, 1]; every shape maps 0 to 0 and 1 to 1.
float evaluateEase(Ease ease, float t);

// Time.h — the clock of a world: scaled and unscaled frame time, the fixed step and frame count.
#pragma once
#include <cstdint>

struct Time {
    float deltaTime = 0.0f;               // seconds of scaled time this frame (0 while timeScale is 0)
    float unscaledDeltaTime = 0.0f;       // seconds of real frame time
    float timeScale = 1.0f;               // 0 freezes scaled time; 1 is real speed
    float fixedDeltaTime = 0.02f;         // seconds of scaled time per physics step
    float maximumDeltaTime = 1.0f / 3.0f; // longest frame the clock admits, seconds
    double time = 0.0;                    // scaled seconds since the world started
    double unscaledTime = 0.0;            // unscaled seconds since the world started
    double realtimeSinceStartup = 0.0;    // real seconds since the world started (frame time in fixed mode)
    double fixedTime = 0.0;               // scaled time of the last physics step
    int64_t frameCount = 0;               // frames completed
    bool inFixedStep = false;             // true while fixed steps run

    // Frame time used in place of the real clock (tests, automation); 0 = real clock.
    float fixedFrameTime = 0.0f;
    // Longest real time the clock catches up in physics steps per frame, in steps.
    int maxFixedStepsPerFrame = 8;
};

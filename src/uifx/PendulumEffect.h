// PendulumEffect.h — a damped swing about the object's x axis each time it is shown: the swings
// shrink from `initialSwingAngle` to nothing and the object comes to rest after `totalDuration`.
#pragma once
#include "platform/Component.h"

class PendulumEffect : public Component {
public:
    // Settings (from the scene)
    float initialSwingAngle = 45.0f; // degrees, amplitude of the first swing
    float swingDuration = 2.0f;      // seconds of one full swing, out and back
    float totalDuration = 5.0f;      // seconds after which the swinging stops

    // State
    float elapsedTime = 0.0f; // seconds swung so far
    Vec3 startRot{0.0f};      // resting local rotation, Euler degrees, recorded when it first runs

    void StartPendulumEffect(); // starts over with the full amplitude

    FIELDS(PendulumEffect, initialSwingAngle, swingDuration, totalDuration, elapsedTime, startRot)
    BINDABLE(PendulumEffect, StartPendulumEffect)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Routine swing();

    bool recorded_ = false;
    RoutineHandle swinging_;
};

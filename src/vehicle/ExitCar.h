// ExitCar.h — the end of the day's ride: a trigger by the store where the arriving car sets its
// driver down at a fixed spot and parks. It works once per in-game day; the next day's start
// re-arms it and shows its marker again.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

class ExitCar : public Component {
public:
    // Settings (from the scene)
    Ref<GameObject> particleEffect; // the marker shown while the exit is available
    Ref<Transform> playerExitPos;   // where the player is set down (position and Euler angles)
    // State
    bool isExit = false; // today's ride has ended

    void DayEnd(); // at the start of the next day

    FIELDS(ExitCar, particleEffect, playerExitPos, isExit)
    BINDABLE(ExitCar, DayEnd)

protected:
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(Collider& other) override;

private:
    EventToken nextDayToken_ = 0;
};

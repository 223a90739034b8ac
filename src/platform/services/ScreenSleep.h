// ScreenSleep.h — the screen's sleep time-out. Desktops keep their own power settings, so this
// only remembers what the game asked for.
#pragma once
#include "platform/WorldSystem.h"

class World;

class ScreenSleep final : public WorldSystem {
public:
    static constexpr int kNeverSleep = -1;    // the screen stays on
    static constexpr int kSystemSetting = -2; // the device's own time-out

    explicit ScreenSleep(World& world);

    int sleepTimeout() const { return sleepTimeout_; } // seconds, or one of the constants above
    void setSleepTimeout(int seconds);

private:
    int sleepTimeout_ = kSystemSetting;
};

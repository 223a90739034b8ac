// Vibration.h — a short buzz of the device: through SDL's haptic device (a rumble-capable pad)
// where there is one, otherwise an info line in the log. Headless runs never open a device.
#pragma once
#include "platform/WorldSystem.h"

class World;

class Vibration final : public WorldSystem {
public:
    explicit Vibration(World& world);
    ~Vibration() override;

    // Looks for a rumble-capable haptic device; false when there is none.
    bool openDevice();
    bool hasDevice() const { return haptic_ != nullptr; }

    void vibrate(int milliseconds = 400);
    int vibrations() const { return vibrations_; } // requests this run

private:
    void* haptic_ = nullptr; // SDL_Haptic
    bool ownsSubsystem_ = false;
    int vibrations_ = 0;
};

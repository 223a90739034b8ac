/*
 * Finds the first haptic device that can rumble and plays buzzes on it, or logs them when nothing
 * could be played. openDevice() must succeed before vibrate() can reach hardware; without it
 * requests are still counted.
 */
#include "platform/services/Vibration.h"

#include "platform/Log.h"

#include <SDL.h>

#include <string>

Vibration::Vibration(World&) {}

Vibration::~Vibration() {
    // The device is closed before its subsystem is shut down, as SDL needs the subsystem to close
    // it.
    if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool Vibration::openDevice() {
    if (haptic_) return true;
    // The flag survives a search that found nothing, so a later retry does not initialise the
    // subsystem twice.
    if (!ownsSubsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
            Log::info(std::string("Vibration: no haptic support: ") + SDL_GetError());
            return false;
        }
        ownsSubsystem_ = true;
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            haptic_ = haptic;
            Log::info(std::string("Vibration: using ") +
                      (SDL_HapticName(i) ? SDL_HapticName(i) : "a haptic device"));
            return true;
        }
        SDL_HapticClose(haptic);
    }
    Log::info("Vibration: no haptic device");
    return false;
}

void Vibration::vibrate(int milliseconds) {
    ++vibrations_;
    // This also keeps a negative value from becoming a huge unsigned duration in the cast below.
    if (milliseconds <= 0) milliseconds = 400;
    if (haptic_ && SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), 0.75f, Uint32(milliseconds)) == 0)
        return;
    Log::info("Vibration: " + std::to_string(milliseconds) + " ms (no haptic device)");
}

// GlobalFlags.h — the game's few shared static flags and the next-day event. Each lives in a
// small base of the class that owns it (TimeManager derives from TimeManagerShared, and so on),
// so `TimeManager::dayEnd` reads as the owner's field while any subsystem can reach it without
// depending on the owner's code. All are false or 0 when the game starts.
#pragma once
#include "platform/WorldEvent.h"

#include <cstdint>

struct TimeManagerShared {
    static inline bool dayEnd = false;             // the clock reached the closing hour
    static inline bool canCloseStore = false;      // a cash payment was taken today
    static inline WorldEvent<void()> startNextDay; // raised by the next-day transition
    // Raised when the player ends the day, in the frame its figures join the history and before
    // they do: what is paid then (the staff's wages) lands in the day it belongs to.
    static inline WorldEvent<void()> dayEnding;
};

struct GamePlayBtnsShared {
    static inline bool isPaused = false; // the game is paused (menus, adverts)
};

struct OnlineStoreManagerShared {
    static inline bool isOnline = false; // the laptop shop is open
};

struct GarbageCollectorShared {
    static inline int32_t totallObjectToCollect = 0; // trash items of the level
};

struct LevelShared {
    static inline bool levelComplete = false;
};

struct TimerShared {
    static inline bool timerIsRunning = false;
};

// Back to the values of a fresh start (tests, a new world).
inline void resetGlobalFlags() {
    TimeManagerShared::dayEnd = false;
    TimeManagerShared::canCloseStore = false;
    GamePlayBtnsShared::isPaused = false;
    OnlineStoreManagerShared::isOnline = false;
    GarbageCollectorShared::totallObjectToCollect = 0;
    LevelShared::levelComplete = false;
    TimerShared::timerIsRunning = false;
}

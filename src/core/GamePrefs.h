// GamePrefs.h — the settings and progress values of the saved-key index, with their keys, types
// and defaults in one place. Stateless: every call reads or writes the preference store of the
// running world (World::current()); setters do not flush. These static calls are the game's named
// entry to its saved values; a component with its world at hand reads world().system<Prefs>().
#pragma once
#include <cstdint>
#include <string>

class Prefs;

class _GamePrefs {
public:
    static void SetOpenLevelNumber(int32_t x);
    static int32_t GetOpenLevelNumber();
    static void SetCurrentLevelNumber(int32_t x);
    static int32_t GetCurrentLevelNumber();
    static void SetMode(int32_t x);
    static int32_t GetMode();
    static void SetPolicy(int32_t x);
    static int32_t GetPolicy();
    static void SetRateUs(int32_t x);
    static int32_t GetRateUs();
    static void SetVibration(int32_t x); // 2 = on, 1 = off, 0 = never written
    static int32_t GetVibration();
    static void SetSound(float x); // 2 = on, 1 = off
    static float GetSound();
    static void SetMusic(float x); // 2 = on, 1 = off
    static float GetMusic();
    static void SetQuality(int32_t x); // 2 = high, 1 = low, 0 = no choice: the driver's pick
    static int32_t GetQuality();
    static void setPlayer(int32_t p);
    static int32_t getPlayer();
    static void setPlayer1();
    static void setPlayer2();
    static void setPlayer3();
    static void setPlayer4();
    static int32_t getPlayer1();
    static int32_t getPlayer2();
    static int32_t getPlayer3();
    static int32_t getPlayer4();
    static constexpr double kOpeningCoins = 1300.0;
    // The largest balance kept to the cent (a double holds whole cents exactly up to 2^53).
    static constexpr double kMostCoins = 1.0e13;
    static void SetCoins(double no);
    static double GetCoins();
    // On load: a saved balance that money cannot be becomes one it can (logged): above kMostCoins
    // (or infinite) kMostCoins, negative 0, empty (NULL, read as NaN) the opening kOpeningCoins.
    // True when it changed the balance.
    static bool ClampSavedCoins();
    static void SetSenstivity(float x);
    static float GetSenstivity();
    // Marks guidance step x done: writes 1 under "Tutorial" followed by the digits of x.
    static void SetTutorial(int32_t x);
    static int32_t GetTutorial(int32_t x);

    // The store of the running world, or null when no world runs (then getters give defaults and
    // setters do nothing). For the static helpers that have no world at hand (DayLedger, Market).
    static Prefs* store();
};

// TimeManager.h — the store's working day: an in-game clock from the opening to the closing hour.
// At the closing hour it closes the store and offers the day-end button; pressing it runs a faded
// transition that resets customers, doors, player and car and starts the next day of the week.
// Only the day index is saved.
//
// Pause rule: the clock writes the engine's time scale every frame except while the game is paused
// (GamePlayBtns.isPaused), so a pause keeps the scale at 0 and the clock holds with it.
#pragma once
#include "core/GlobalFlags.h"
#include "platform/Component.h"

#include <string>
#include <vector>

class Label;

class TimeManager : public Component, public TimeManagerShared {
public:
    // Labels
    Ref<Label> timeText; // "10:00 AM" ... "09:59 PM", then "10:00 pm" once the day is over
    Ref<Label> dayText;  // the day's name
    // Settings
    int startHour = 10;   // opening hour, 24-hour clock
    int endHour = 22;     // closing hour, 24-hour clock
    int numberOfDays = 7; // days in the week cycle; clamped to 1..daysOfWeek when the clock first runs
    Ref<GameObject> dayEndButton;                  // shown at the closing hour; its button is bound to EndDay
    Ref<GameObject> cardTerminal, giveChangePanel; // payment panels, hidden by the transition
    Ref<GameObject> fadeImage;                     // full-screen cover during the transition
    float timeScale = 1.0f;                        // engine time scale applied every frame
    Ref<Transform> fpsPlayer, playerCar;           // put back at the start of each day ...
    Ref<Transform> fpsPlayerPos, playerCarPos;     // ... at these markers' position and rotation
    float realSecondsPerInGameMinute = 1.0f;       // seconds of scaled time per in-game minute
    bool announceLastHour = true;                  // a notice when the last in-game hour begins
    // State
    float currentTime = 0.0f;   // in-game minutes since the opening hour
    int totalInGameMinutes = 0; // (endHour - startHour) * 60, set when the clock first runs
    int currentDayIndex = 0;    // index into daysOfWeek
    static inline const std::vector<std::string> kWeek{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                       "Friday", "Saturday", "Sunday"};
    std::vector<std::string> daysOfWeek = kWeek;

    static constexpr const char* kDayOverInstruction = "Deal Customers Inside Store & End Day.";
    static constexpr const char* kLastHourNotice = "Last Hour Before Closing";
    static constexpr float kTransitionStepSeconds = 1.0f;

    // Bound to the day-end button: starts the next-day transition (once, and only after the day
    // is over).
    void EndDay();
    void SaveTimeAndDay();
    void LoadTimeAndDay();
    // The name of the current day ("Monday").
    const std::string& dayName() const;
    bool inTransition() const { return transitioning_; }

    // "{hour:D2}:{minute:D2} {suffix}" — the clock's text for a time of day.
    static std::string clockText(int hour12, int minute, const char* suffix);
    // The running clock's text `minutes` after `startHour`: 12-hour, 0 shown as 12, "AM"/"PM".
    static std::string timeOfDayText(int startHour, float minutes);

    FIELDS(TimeManager, timeText, dayText, startHour, endHour, numberOfDays, dayEndButton, cardTerminal,
           giveChangePanel, fadeImage, timeScale, fpsPlayer, playerCar, fpsPlayerPos, playerCarPos,
           realSecondsPerInGameMinute, announceLastHour, currentTime, totalInGameMinutes, currentDayIndex,
           daysOfWeek)
    BINDABLE(TimeManager, EndDay, SaveTimeAndDay)

protected:
    void start() override;
    void update() override;
    void onDisable() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

private:
    Routine StartNextDay();
    void endTheDay();
    void showTime();
    void putBack(Transform* who, Transform* marker);

    double elapsedSeconds_ = 0.0;  // scaled seconds since the opening hour
    float lastWrittenTime_ = 0.0f; // currentTime as the clock last set it (the inspector may change it)
    bool loaded_ = false;          // the saved day index has been read: saving may write it
    bool transitioning_ = false;   // StartNextDay is running
    bool lastHourAnnounced_ = false;
    int shownMinute_ = -1; // the minute of the day the labels show, to skip unchanged frames
};

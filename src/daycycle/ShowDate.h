// ShowDate.h — a label pair that shows the saved day and time once, when it first runs (menus,
// loading screens). It never updates them again.
#pragma once
#include "platform/Component.h"

#include <string>
#include <vector>

class Label;

class ShowDate : public Component {
public:
    Ref<Label> timeText, dayText;
    int startHour = 10;                      // opening hour, 24-hour clock
    int endHour = 22;                        // closing hour, 24-hour clock
    int numberOfDays = 7;                    // days in the week cycle, clamped to 1..daysOfWeek
    float realSecondsPerInGameMinute = 1.0f; // seconds of scaled time per in-game minute
    float currentTime = 0.0f;                // in-game minutes since the opening hour
    int totalInGameMinutes = 0;
    int currentDayIndex = 0;
    std::vector<std::string> daysOfWeek{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                        "Friday", "Saturday", "Sunday"};

    FIELDS(ShowDate, timeText, dayText, startHour, endHour, numberOfDays, realSecondsPerInGameMinute,
           currentTime, totalInGameMinutes, currentDayIndex, daysOfWeek)

protected:
    void start() override;
};

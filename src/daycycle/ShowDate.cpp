#include "daycycle/ShowDate.h"

#include "core/SavedKeys.h"
#include "daycycle/TimeManager.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

void ShowDate::start() {
    if (daysOfWeek.empty()) {
        Log::error("ShowDate: no day names");
        return;
    }
    numberOfDays = std::clamp(numberOfDays, 1, int(daysOfWeek.size()));
    totalInGameMinutes = (endHour - startHour) * 60;
    if (const Prefs* prefs = &world().system<Prefs>()) {
        if (prefs->hasKey(SavedKeys::CurrentDayIndex))
            currentDayIndex = prefs->getInt(SavedKeys::CurrentDayIndex);
        currentTime = prefs->getFloat(SavedKeys::CurrentTime, 0.0f);
    }
    if (currentDayIndex < 0 || currentDayIndex >= int(daysOfWeek.size())) {
        Log::error("ShowDate: saved day index " + std::to_string(currentDayIndex) + " is not a day");
        currentDayIndex = 0;
    }
    if (!std::isfinite(currentTime) || currentTime < 0.0f) currentTime = 0.0f;
    if (realSecondsPerInGameMinute > 0.0f)
        currentTime += world().time().deltaTime / realSecondsPerInGameMinute;
    if (currentTime >= float(totalInGameMinutes)) {
        currentTime = 0.0f;
        currentDayIndex = (currentDayIndex + 1) % numberOfDays;
    }
    if (Label* label = dayText.get()) label->text = daysOfWeek[size_t(currentDayIndex)];
    if (Label* label = timeText.get()) label->text = TimeManager::timeOfDayText(startHour, currentTime);
}

#include "daycycle/TimeManager.h"

#include "ads/MobAdsNetwork.h"
#include "commerce/ManageCoins.h"
#include "core/DayLedger.h"
#include "core/Instruction.h"
#include "core/Notification.h"
#include "core/SavedKeys.h"
#include "market/DayHistory.h"
#include "market/Market.h"
#include "market/StoreRating.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/player/FirstPersonController.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Label.h"
#include "stock/StoreAccess.h"
#include "store/CustomerReset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
void setShown(Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}
} // namespace

std::string TimeManager::clockText(int hour12, int minute, const char* suffix) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d %s", hour12, minute, suffix);
    return text;
}

// With startHour 10 and 135 minutes, the hour is 10 + 2 = 12 and the minute 15, giving "12:15 PM";
// hour 13 becomes 1 through the remainder.
std::string TimeManager::timeOfDayText(int startHour, float minutes) {
    const int hour = startHour + int(minutes / 60.0f);
    const int minute = int(std::fmod(minutes, 60.0f));
    return clockText(hour % 12 == 0 ? 12 : hour % 12, minute, hour > 11 ? "PM" : "AM");
}

void TimeManager::start() {
    dayEnd = false;
    canCloseStore = false;
    if (daysOfWeek.empty()) {
        Log::error("TimeManager: no day names; the week is Monday to Sunday");
        daysOfWeek = kWeek;
    }
    numberOfDays = std::clamp(numberOfDays, 1, int(daysOfWeek.size()));
    if (!(realSecondsPerInGameMinute > 0.0f) || !std::isfinite(realSecondsPerInGameMinute)) {
        Log::error("TimeManager: realSecondsPerInGameMinute must be above 0; using 1");
        realSecondsPerInGameMinute = 1.0f;
    }
    totalInGameMinutes = (endHour - startHour) * 60;
    LoadTimeAndDay();
    // Needs the index that LoadTimeAndDay has just settled, since the ledger is opened for that
    // day.
    DayLedger::openDay(currentDayIndex, ManageCoins::balance());
}

void TimeManager::LoadTimeAndDay() {
    const Prefs* prefs = &world().system<Prefs>();
    if (prefs && prefs->hasKey(SavedKeys::CurrentDayIndex)) {
        const int32_t saved = prefs->getInt(SavedKeys::CurrentDayIndex);
        // An index outside the names would read past them; the week then starts again.
        if (saved >= 0 && saved < int32_t(daysOfWeek.size())) {
            currentDayIndex = saved;
        } else {
            Log::error("TimeManager: saved day index " + std::to_string(saved) +
                       " is not a day; starting at " + daysOfWeek.front());
            currentDayIndex = 0;
        }
    }
    currentTime = lastWrittenTime_ = 0.0f;
    elapsedSeconds_ = 0.0;
    loaded_ = true;
}

void TimeManager::SaveTimeAndDay() {
    if (!loaded_) return; // never overwrite a saved day this clock has not read
    Prefs* prefs = &world().system<Prefs>();
    if (!prefs) return;
    prefs->setInt(SavedKeys::CurrentDayIndex, currentDayIndex);
    prefs->save();
}

const std::string& TimeManager::dayName() const {
    // currentDayIndex is a public field, so it is clamped before it indexes the names. The list
    // must not be empty, which start ensures.
    return daysOfWeek[size_t(std::clamp(currentDayIndex, 0, int(daysOfWeek.size()) - 1))];
}

void TimeManager::update() {
    // Runs before the dayEnd test, so the scale is still applied after closing and through the
    // transition.
    if (!GamePlayBtnsShared::isPaused) world().time().timeScale = timeScale;
    if (dayEnd) return;
    // Summed in double seconds: a float sum of 1/60 s frames falls behind by minutes over a day.
    if (currentTime != lastWrittenTime_)
        elapsedSeconds_ = double(currentTime) * realSecondsPerInGameMinute; // set from outside
    elapsedSeconds_ += double(world().time().deltaTime);
    // With 2 real seconds per in-game minute, 90 elapsed seconds give minute 45.
    currentTime = lastWrittenTime_ = float(elapsedSeconds_ / double(realSecondsPerInGameMinute));
    if (currentTime >= float(totalInGameMinutes)) {
        endTheDay();
        return;
    }
    // In a 720-minute day the notice comes at minute 660. A day of 60 minutes or less gets none,
    // as its threshold would fall at or before opening.
    if (announceLastHour && !lastHourAnnounced_ && totalInGameMinutes > 60 &&
        currentTime >= float(totalInGameMinutes - 60)) {
        lastHourAnnounced_ = true;
        Notification::ShowNotification(kLastHourNotice);
    }
    showTime();
}

void TimeManager::showTime() {
    const int minuteOfDay = int(currentTime);
    if (minuteOfDay == shownMinute_) return;
    shownMinute_ = minuteOfDay;
    if (Label* label = dayText.get()) label->text = dayName();
    if (Label* label = timeText.get()) label->text = timeOfDayText(startHour, currentTime);
}

void TimeManager::endTheDay() {
    currentTime = lastWrittenTime_ = 0.0f;
    elapsedSeconds_ = 0.0;
    world().system<Analytics>().record("Day_End_" + dayName());
    currentDayIndex = (currentDayIndex + 1) % numberOfDays;
    // The index has advanced: a kill from here on resumes on the new day.
    if (Prefs* prefs = &world().system<Prefs>()) prefs->setInt(SavedKeys::CurrentDayIndex, currentDayIndex);
    dayEnd = true;
    Store::CloseStore();
    Instruction::ShowInst(kDayOverInstruction);
    if (Label* label = timeText.get()) label->text = clockText(endHour - 12, 0, "pm");
    shownMinute_ = -1;
    setShown(dayEndButton, true);
}

void TimeManager::EndDay() {
    if (!dayEnd || transitioning_) return; // a second press, or a call before the closing hour
    world().system<Analytics>().record("Next_Day_Started" + dayName());
    // The new day's figures start here, in the same frame as the saved index.
    if (Prefs* prefs = &world().system<Prefs>()) prefs->setInt(SavedKeys::CurrentDayIndex, currentDayIndex);
    dayEnding.in(world()).raise();
    // The day that ends joins the history before its figures start again; the market moves on.
    DayHistory::recordToday();
    DayLedger::startNewDay(currentDayIndex, ManageCoins::balance());
    StoreRating::startNewDay();
    DayHistory::startNewDay();
    Market::advanceDay();
    transitioning_ = true;
    startRoutine(StartNextDay());
}

Routine TimeManager::StartNextDay() {
    setShown(fadeImage, true);
    setShown(dayEndButton, false);
    Store::CloseDoor();
    co_await wait(kTransitionStepSeconds);
    if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowInterstitial();
    CustomerReset::ResetCustomers();
    setShown(cardTerminal, false);
    setShown(giveChangePanel, false);
    Instruction::DisableInstruction();
    startNextDay.raise();
    putBack(fpsPlayer.get(), fpsPlayerPos.get());
    putBack(playerCar.get(), playerCarPos.get());
    co_await wait(kTransitionStepSeconds);
    setShown(fadeImage, false);
    lastHourAnnounced_ = false;
    transitioning_ = false;
    // update counts no time while dayEnd is set, so the new day starts from minute 0 once the
    // cover has been taken away.
    dayEnd = false;
}

void TimeManager::putBack(Transform* who, Transform* marker) {
    if (!who || !marker) return;
    const Vec3 position = marker->position();
    const Quat rotation = marker->rotation();
    if (auto* walker = who->gameObject().getComponent<FirstPersonController>()) {
        walker->teleport(position, rotation);
        return;
    }
    who->setPositionAndRotation(position, rotation);
    // Without this, a car still moving at the end of the day could carry its motion on from the
    // marker.
    if (auto* body = who->gameObject().getComponent<Rigidbody>()) {
        body->velocity = Vec3(0.0f);
        body->angularVelocity = Vec3(0.0f);
    }
}

void TimeManager::onDisable() {
    SaveTimeAndDay();
}

void TimeManager::onApplicationPause(bool paused) {
    if (paused) SaveTimeAndDay();
}

void TimeManager::onApplicationQuit() {
    SaveTimeAndDay();
}

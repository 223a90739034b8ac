/*
 * Keeps the last requested time-out and logs it in words; repeating the current value, including
 * the initial system setting, returns early and logs nothing.
 */
#include "platform/services/ScreenSleep.h"

#include "platform/Log.h"

#include <string>

ScreenSleep::ScreenSleep(World&) {}

void ScreenSleep::setSleepTimeout(int seconds) {
    if (seconds == sleepTimeout_) return;
    sleepTimeout_ = seconds;
    Log::info("Screen sleep time-out: " + (seconds == kNeverSleep      ? std::string("never")
                                           : seconds == kSystemSetting ? std::string("system setting")
                                                                       : std::to_string(seconds) + " s"));
}

/*
 * Checks its settings once, then leaves the cycling to a routine.
 */
#include "uifx/TextLooper.h"

#include "platform/Log.h"
#include "platform/ui/Label.h"

void TextLooper::start() {
    if (texts.empty() || !uiText) {
        Log::error("Texts array is empty or UI Text is not assigned.");
        return;
    }
    startRoutine(loop());
}

Routine TextLooper::loop() {
    for (size_t i = 0;; i = (i + 1) % texts.size()) {
        if (Label* label = uiText.get()) label->text = texts[i];
        co_await wait(displayDuration);
        // Must come before the loop's increment, where an empty list would mean modulo by zero.
        if (texts.empty()) co_return; // emptied from the inspector meanwhile
    }
}

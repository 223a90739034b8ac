/*
 * Looks up the registered panel on each call and starts its animation with the text.
 */
#include "core/Notification.h"

#include "core/ShowNotification.h"

Ref<ShowNotification> Notification::showNotification;

void Notification::ShowNotification(const std::string& notice) {
    // The word class is needed because the function's own name hides the type.
    if (class ShowNotification* panel = showNotification.get()) panel->StartMovingAndFading(notice);
}

#include "core/Notification.h"

#include "core/ShowNotification.h"
#include "platform/Registered.h"

void Notification::ShowNotification(const std::string& notice) {
    if (class ShowNotification* panel = Registered<class ShowNotification>::current())
        panel->StartMovingAndFading(notice);
}

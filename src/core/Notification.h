// Notification.h — the static entry through which any part of the game shows a floating notice
// ("Not Enough Money", "Shelf Full"). Does nothing until a notice panel has registered itself.
#pragma once
#include "platform/Ref.h"

#include <string>

class ShowNotification;

class Notification {
public:
    static Ref<::ShowNotification> showNotification; // the registered notice panel

    static void ShowNotification(const std::string& notice);
};

// Notification.h — the static entry through which any part of the game shows a floating notice
// ("Not Enough Money", "Shelf Full"): it goes to the notice panel registered on the running world
// (Registered<ShowNotification>), and does nothing until one has registered itself.
#pragma once
#include <string>

class Notification {
public:
    static void ShowNotification(const std::string& notice);
};

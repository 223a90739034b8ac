#include "platform/services/AppQuit.h"

#include "platform/Log.h"
#include "platform/World.h"

AppQuit::AppQuit(World& world) : world_(world) {}

void AppQuit::quit() {
    if (quitting_) {
        Log::info("Quit: already quitting");
        return;
    }
    quitting_ = true;
    Log::info("Quit");
    // Components save in their quit callbacks (shelves, deliveries), so the flush comes after them.
    world_.applicationQuit();
    if (flushPreferences_) flushPreferences_();
    world_.requestQuit();
}

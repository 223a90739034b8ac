// AppQuit.h — quitting the game: the quit callbacks of every component and system run, the
// preference store is flushed, and the world is asked to stop after this frame.
#pragma once
#include "platform/WorldSystem.h"

#include <functional>

class World;

class AppQuit final : public WorldSystem {
public:
    explicit AppQuit(World& world);

    // Runs once; later calls only log. The run loop checks world.quitRequested() and should not run
    // the quit callbacks again when quitCallbacksRan() holds.
    void quit();
    bool quitCallbacksRan() const { return quitting_; }

    // How the preference store is flushed; the app installs it where it creates the store.
    void setFlushPreferences(std::function<void()> flush) { flushPreferences_ = std::move(flush); }

private:
    World& world_;
    std::function<void()> flushPreferences_;
    bool quitting_ = false;
};

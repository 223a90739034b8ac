// Driver.h — the automation protocol (--drive): one JSON command per line on standard input, one
// JSON answer per line on standard output, driving the world until the input ends or a command
// quits. Returns the process exit status.
#pragma once
#include "app/AppOptions.h"

#include <functional>
#include <string>

class SceneManager;
class Window;
class World;

// What a windowed run adds: the window's work around each frame the driver runs, its work while
// no command comes, and screenshots. An empty one is the headless run.
struct DriverWindow {
    std::function<void()> beforeFrame; // pump the window's events
    std::function<void()> afterFrame;  // show the frame
    std::function<void()> idle;        // between commands: keep the window responsive
    std::function<bool(const std::string& file, std::string& error)> screenshot;
};

// The hooks of a window. A drawn frame is shown when the next one begins rather than at once, so
// a screenshot between commands still reads the frame just drawn.
DriverWindow driverWindow(Window& window);

int runDriver(World& world, SceneManager& scenes, const AppOptions& options);
int runDriver(World& world, SceneManager& scenes, const AppOptions& options, const DriverWindow& window);

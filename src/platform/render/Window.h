// Window.h — the desktop window: an SDL2 window with an OpenGL 3.3 core context whose renderer it
// installs into the world. Each frame it pumps the system's events into Input, keeps Screen at
// the drawable size and turns a close request into the application-quit callbacks and a quit.
#pragma once
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <string>

class World;
struct SDL_Window;

class Window {
public:
    struct Options {
        int width = 1280; // pixels
        int height = 720; // pixels
        bool fullscreen = false;
        bool vsync = true; // wait for the display's refresh between frames
        std::string title = "Storekeeper";
        // "low", "high", or empty: high unless the OpenGL driver draws on the CPU (a software
        // rasteriser), which gets low.
        std::string quality;
    };

    // The quality for `asked` ("low", "high" or empty) on a driver whose renderer string is `glRenderer`.
    static RenderQuality qualityFor(const std::string& asked, const std::string& glRenderer);
    // Whether the renderer string names a driver that draws on the processor.
    static bool isSoftware(const std::string& glRenderer);

    // Opens the window and installs the OpenGL renderer into `world`; null (with the reason
    // logged) when there is no display or no OpenGL 3.3 core.
    static std::unique_ptr<Window> open(World& world, const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Before each frame: events into Input, size into Screen, the mouse capture Input asks for.
    void pumpEvents();
    // After each frame: shows what was drawn.
    void present();
    // Writes the frame just drawn (before present) as a PNG; false with the reason logged.
    bool writeScreenshot(const std::string& path) const;

    // The application-quit callbacks ran because the window was closed.
    bool quitCallbacksSent() const { return quitCallbacksSent_; }

private:
    Window(World& world, SDL_Window* window, void* context);
    void updateScreenSize();
    // Full screen, its mode and vertical sync as Display asks, when they changed.
    void applyDisplay();
    void listModes(); // the display's modes into Display
    void applySwapInterval(bool vsync);
    void controllerEvent(const void* sdlEvent);

    World& world_;
    SDL_Window* window_;
    void* context_;
    bool quitCallbacksSent_ = false;
    bool minimized_ = false;
    bool fullscreen_ = false;
    Display::Mode mode_; // the full-screen mode applied, 0 x 0 the desktop's
    bool vsync_ = true;
    uint64_t lastPresent_ = 0; // performance counter at the last present, for the frame-rate cap
    bool mouseCaptured_ = false;
    bool controllers_ = false;   // the game controller subsystem is up
    void* controller_ = nullptr; // the open SDL_GameController, the first one plugged in
};

#include "platform/render/Window.h"

#include "platform/input/Gamepad.h"

#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderFiles.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <vector>

namespace {

MouseButton mouseButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    case SDL_BUTTON_X1:
        return MouseButton::Back;
    case SDL_BUTTON_X2:
        return MouseButton::Forward;
    default:
        return MouseButton::Count;
    }
}

// Letters, 1 to 9 and F1 to F12 are contiguous in SDL's numbering, so an offset maps each run,
// provided Key keeps the same order: SDL_SCANCODE_C is 2 past A and becomes Key::A + 2. SDL puts 0
// after 9, so it has its own case. Scancodes name physical positions, not the letters of the
// current keyboard layout.
Key keyFromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return Key(int(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return Key(int(Key::Num1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return Key(int(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
    case SDL_SCANCODE_0:
        return Key::Num0;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_AC_BACK:
        return Key::Escape; // the back key of devices that have one
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return Key::Return;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightControl;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    // pumpEvents drops Unknown, so a key without a mapping never reaches Input.
    default:
        return Key::Unknown;
    }
}

} // namespace

std::unique_ptr<Window> Window::open(World& world, const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(std::string("No display for a window: ") + SDL_GetError());
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // In a browser: WebGL 2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The screen takes linear colour and encodes it as sRGB itself where the driver offers it.
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 64), std::max(options.height, 64), flags);
    if (!window) {
        // Some drivers have no sRGB-capable window buffer: then the shaders encode.
        SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.width, 64), std::max(options.height, 64), flags);
    }
    if (!window) {
        Log::error(std::string("The window cannot be opened: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::error(std::string("No OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    std::unique_ptr<Window> result(new Window(world, window, context));
    if (!gl::load(SDL_GL_GetProcAddress)) return nullptr;
    Display& display = world.system<Display>();
    display.fullscreen = options.fullscreen;
    display.vsync = options.vsync;
    result->fullscreen_ = options.fullscreen;
    result->listModes();
    result->applySwapInterval(options.vsync);
    const std::string glRenderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    std::unique_ptr<GlRenderer> backend = GlRenderer::create(ShaderFiles::folder(), isSoftware(glRenderer));
    if (!backend) return nullptr;
    Renderer& renderer = world.system<Renderer>();
    renderer.quality = qualityFor(options.quality, glRenderer);
    Log::info(std::string("Window on ") + SDL_GetCurrentVideoDriver() + ", OpenGL " +
              reinterpret_cast<const char*>(gl::GetString(GL_VERSION)) + " on " + glRenderer + ", " +
              (renderer.quality == RenderQuality::High ? "high" : "low") + " quality");
    renderer.setBackend(std::move(backend));
    // Controllers are optional: without the subsystem the game is played with mouse and keys.
    result->controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (result->controllers_) {
        SDL_Window* sdlWindow = window;
        world.system<Gamepad>().warpPointer = [sdlWindow, &world](Vec2 pixels) {
            const float scale = world.system<Screen>().dpiScale;
            SDL_WarpMouseInWindow(sdlWindow, int(pixels.x / scale), int(pixels.y / scale));
        };
    }
    SDL_StartTextInput();
    result->updateScreenSize();
    return result;
}

RenderQuality Window::qualityFor(const std::string& asked, const std::string& glRenderer) {
    if (asked == "low") return RenderQuality::Low;
    if (asked == "high") return RenderQuality::High;
    return isSoftware(glRenderer) ? RenderQuality::Low : RenderQuality::High;
}

bool Window::isSoftware(const std::string& glRenderer) {
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "lavapipe"})
        if (glRenderer.find(software) != std::string::npos) return true;
    return false;
}

// Takes over the window and context, which the destructor frees; the world is only referenced and
// must outlive this object.
Window::Window(World& world, SDL_Window* window, void* context)
    : world_(world), window_(window), context_(context) {}

Window::~Window() {
    // The renderer's GL objects go while the context still exists.
    if (Renderer* renderer = world_.findSystem<Renderer>(); renderer && renderer->hasGraphics())
        renderer->setBackend(nullptr);
    // The controller is closed before the subsystem it belongs to shuts down.
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
    if (controllers_) {
        // The callback holds the SDL window pointer, so it is removed before that window is
        // destroyed.
        if (Gamepad* pad = world_.findSystem<Gamepad>()) pad->warpPointer = nullptr;
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // The context goes before the window it was created for, and the video subsystem last.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// On a high-DPI display the drawable is larger than the window: 2560 drawable pixels across a
// window 1280 units wide give a dpiScale of 2. The ratio comes from the widths and serves both
// axes.
void Window::updateScreenSize() {
    int w = 0, h = 0, logicalW = 0, logicalH = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    SDL_GetWindowSize(window_, &logicalW, &logicalH);
    Screen& screen = world_.system<Screen>();
    // Both sizes are kept at 1 or more, so code dividing by them, for an aspect ratio say, never
    // meets zero.
    screen.width = std::max(w, 1);
    screen.height = std::max(h, 1);
    // A window that reports no width falls back to a scale of 1 instead of dividing by zero.
    screen.dpiScale = logicalW > 0 ? float(w) / float(logicalW) : 1.0f;
}

void Window::applySwapInterval(bool vsync) {
    // Adaptive sync where the driver has it, plain sync otherwise; none when asked.
    int interval = 0;
    if (vsync) {
        interval = -1;
        if (SDL_GL_SetSwapInterval(-1) != 0) {
            interval = 1;
            if (SDL_GL_SetSwapInterval(1) != 0) interval = 0;
        }
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    vsync_ = vsync;
    world_.system<Display>().setApplied(interval);
}

void Window::listModes() {
    Display& display = world_.system<Display>();
    display.modes.clear();
    const int screenIndex = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    const int count = SDL_GetNumDisplayModes(screenIndex);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(screenIndex, i, &m) != 0) continue;
        const Display::Mode size{m.w, m.h};
        if (std::find(display.modes.begin(), display.modes.end(), size) == display.modes.end())
            display.modes.push_back(size);
    }
    std::sort(display.modes.begin(), display.modes.end(), [](const Display::Mode& a, const Display::Mode& b) {
        return a.width * a.height != b.width * b.height ? a.width * a.height > b.width * b.height
                                                        : a.width > b.width;
    });
}

void Window::applyDisplay() {
    Display& display = world_.system<Display>();
    if (display.vsync != vsync_) applySwapInterval(display.vsync);
    const bool listed =
        std::find(display.modes.begin(), display.modes.end(), display.mode) != display.modes.end();
    const Display::Mode mode = display.fullscreen && listed ? display.mode : Display::Mode{};
    if (display.fullscreen == fullscreen_ && mode == mode_) return;
    fullscreen_ = display.fullscreen;
    mode_ = mode;
    Uint32 flags = 0;
    if (fullscreen_) flags = SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (mode.width > 0) {
        SDL_DisplayMode wanted{}, closest{};
        wanted.w = mode.width;
        wanted.h = mode.height;
        const int screenIndex = std::max(SDL_GetWindowDisplayIndex(window_), 0);
        if (SDL_GetClosestDisplayMode(screenIndex, &wanted, &closest) &&
            SDL_SetWindowDisplayMode(window_, &closest) == 0)
            flags = SDL_WINDOW_FULLSCREEN;
        else
            Log::warning(std::string("The display cannot show ") + std::to_string(mode.width) + "x" +
                         std::to_string(mode.height) + ": " + SDL_GetError());
    }
    if (SDL_SetWindowFullscreen(window_, 0) != 0 || (flags && SDL_SetWindowFullscreen(window_, flags) != 0))
        Log::warning(std::string("The window cannot change to or from full screen: ") + SDL_GetError());
    updateScreenSize();
}

void Window::pumpEvents() {
    applyDisplay();
    Input& input = world_.system<Input>();
    const Screen& screen = world_.system<Screen>();
    if (input.mouseCaptured() != mouseCaptured_) {
        mouseCaptured_ = input.mouseCaptured();
        SDL_SetRelativeMouseMode(mouseCaptured_ ? SDL_TRUE : SDL_FALSE);
    }
    // Mouse positions come in window units; the game works in drawable pixels.
    const float scale = screen.dpiScale;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            if (!quitCallbacksSent_) {
                quitCallbacksSent_ = true;
                world_.applicationQuit();
            }
            world_.requestQuit();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED) {
                updateScreenSize();
            } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
                minimized_ = true;
                world_.applicationPause(true);
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED && minimized_) {
                minimized_ = false;
                world_.applicationPause(false);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!event.key.repeat)
                if (Key key = keyFromScancode(event.key.keysym.scancode); key != Key::Unknown)
                    input.injectKey(key, event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            input.injectText(event.text.text);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            // Fingers come in 0..1 of the window; the first one also arrives as the mouse.
            input.injectTouch(
                int(event.tfinger.fingerId),
                Vec2(event.tfinger.x * float(screen.width), event.tfinger.y * float(screen.height)),
                event.type == SDL_FINGERDOWN);
            break;
        case SDL_FINGERMOTION:
            input.injectTouchMove(int(event.tfinger.fingerId), Vec2(event.tfinger.x * float(screen.width),
                                                                    event.tfinger.y * float(screen.height)));
            break;
        case SDL_MOUSEMOTION:
            if (mouseCaptured_)
                input.injectMouseLook(Vec2(float(event.motion.xrel), float(event.motion.yrel)));
            else
                input.injectPointerMove(Vec2(float(event.motion.x), float(event.motion.y)) * scale);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                input.injectPointerButton(Vec2(float(event.button.x), float(event.button.y)) * scale,
                                          event.type == SDL_MOUSEBUTTONDOWN);
            else if (MouseButton b = mouseButtonOf(event.button.button); b != MouseButton::Count)
                input.injectMouseButton(b, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            controllerEvent(&event);
            break;
        case SDL_MOUSEWHEEL:
            input.injectScroll(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                               : event.wheel.preciseY);
            break;
        default:
            break;
        }
    }
}

// The event comes as a void pointer, which keeps SDL's event type out of the header; it must point
// to an SDL_Event. One controller is open at a time, and others plugged in meanwhile are ignored.
void Window::controllerEvent(const void* sdlEvent) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    Gamepad& pad = world_.system<Gamepad>();
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        if (!controller_) {
            // For an added device, which is a device index, as the open call expects; for a
            // removed one it is an instance id.
            controller_ = SDL_GameControllerOpen(event.cdevice.which);
            if (controller_)
                Log::info(std::string("Game controller: ") +
                          SDL_GameControllerName(static_cast<SDL_GameController*>(controller_)));
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* open = static_cast<SDL_GameController*>(controller_);
        // Only the removal of the open controller counts. Its instance id is compared because
        // device indices shift as devices come and go.
        if (open && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == event.cdevice.which) {
            SDL_GameControllerClose(open);
            controller_ = nullptr;
            pad.disconnect();
            Log::info("Game controller removed");
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        // Full right or down gives 1 and 16384 about 0.5, but the lowest raw value, -32768, lands
        // just below -1.
        const float value = float(event.caxis.value) / 32767.0f;
        switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            pad.setAxis(PadAxis::LeftX, value);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            pad.setAxis(PadAxis::LeftY, value);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            pad.setAxis(PadAxis::RightX, value);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            pad.setAxis(PadAxis::RightY, value);
            break;
        // The triggers are axes too and are dropped here.
        default:
            break;
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        PadButton button = PadButton::Count;
        switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
            button = PadButton::A;
            break;
        case SDL_CONTROLLER_BUTTON_B:
            button = PadButton::B;
            break;
        case SDL_CONTROLLER_BUTTON_X:
            button = PadButton::X;
            break;
        case SDL_CONTROLLER_BUTTON_Y:
            button = PadButton::Y;
            break;
        case SDL_CONTROLLER_BUTTON_START:
            button = PadButton::Start;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            button = PadButton::DpadUp;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            button = PadButton::DpadDown;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            button = PadButton::DpadLeft;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            button = PadButton::DpadRight;
            break;
        default:
            break;
        }
        pad.setButton(button, down);
        break;
    }
    default:
        break;
    }
}

void Window::present() {
    SDL_GL_SwapWindow(window_);
    // The frame-rate cap: the rest of the frame's share of a second is slept away.
    const int limit = world_.system<Display>().frameRateLimit;
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    if (limit > 0 && lastPresent_ != 0) {
        const uint64_t due = lastPresent_ + frequency / uint64_t(limit);
        uint64_t now = SDL_GetPerformanceCounter();
        if (now < due) SDL_Delay(Uint32((due - now) * 1000 / frequency));
        while ((now = SDL_GetPerformanceCounter()) < due) {
        }
    }
    lastPresent_ = SDL_GetPerformanceCounter();
}

bool Window::writeScreenshot(const std::string& path) const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) {
        Log::error("Screenshot not written: the window has no drawable area");
        return false;
    }
    // The casts come before the multiplication so that it is done in size_t rather than int. A
    // 1280 by 720 frame takes 3,686,400 bytes.
    std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4);
    // Framebuffer 0 is the window's own; the renderer may have left another one bound.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::ReadBuffer(GL_BACK);
    // Rows are packed without padding, which matches the row length used for the copy below.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The card's rows run bottom-up; an image file's run top-down. Alpha is made opaque so the
    // picture shows what was on screen.
    std::vector<unsigned char> flipped(pixels.size());
    const size_t row = size_t(w) * 4;
    // With a height of 720, output row 0 is copied from row 719 and output row 719 from row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels.data() + size_t(h - 1 - y) * row, row, flipped.data() + size_t(y) * row);
    // Alpha is the fourth byte of each pixel, so the indices run 3, 7, 11 and so on.
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, flipped.data(), int(row))) {
        Log::error("Screenshot not written: cannot write " + path);
        return false;
    }
    Log::info("Screenshot written: " + path);
    return true;
}

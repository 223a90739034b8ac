// A second copy of the game started on a save folder another copy holds: it says so on standard
// error, as a JSON error line for automation, and in its window, and exits without touching the
// folder.
#include "app/Run.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>

namespace {
constexpr const char* kInUse = "Storekeeper is already running with this save folder";
constexpr auto kShownFor = std::chrono::seconds(8);

void showInWindow(World& world, Window& window, const std::filesystem::path& dir, const AppOptions& options) {
    GameObject& eye = world.createObject("Camera");
    Camera& camera = eye.addComponent<Camera>();
    camera.backgroundColor = Color::fromHex(0x1d2b3a);
    Canvas& canvas = ui::createCanvas(world, "SaveFolderInUse");
    Label& title = ui::createLabel(canvas.transform(), "Title", kInUse, 34.0f, TextAnchor::MiddleCenter,
                                   {1100.0f, 60.0f});
    title.bold = true;
    title.gameObject().getComponent<RectTransform>()->place({0.5f, 0.5f}, {1100.0f, 60.0f}, {0.0f, 50.0f});
    Label& where = ui::createLabel(canvas.transform(), "Folder",
                                   dir.string() + "\nClose the other copy first, or start this one with "
                                                  "--data-dir naming another folder.",
                                   24.0f, TextAnchor::MiddleCenter, {1100.0f, 90.0f});
    where.gameObject().getComponent<RectTransform>()->place({0.5f, 0.5f}, {1100.0f, 90.0f}, {0.0f, -40.0f});
    const auto until = std::chrono::steady_clock::now() + kShownFor;
    for (int frame = 0; !world.quitRequested(); ++frame) {
        if (options.frames >= 0 ? frame >= options.frames : std::chrono::steady_clock::now() >= until) break;
        window.pumpEvents();
        world.step();
        if (frame + 1 == options.frames && !options.screenshot.empty())
            window.writeScreenshot(options.screenshot);
        window.present();
    }
}
} // namespace

int refuseSaveFolderInUse(World& world, const AppOptions& options, const std::filesystem::path& dir,
                          Window* window) {
    std::fprintf(stderr, "storekeeper: %s (%s); use --data-dir to play another save\n", kInUse,
                 dir.string().c_str());
    if (options.drive) {
        std::printf("%s\n", nlohmann::ordered_json({{"ok", false}, {"error", kInUse}}).dump().c_str());
        std::fflush(stdout);
    }
    if (window) showInWindow(world, *window, dir, options);
    return kSaveFolderInUse;
}

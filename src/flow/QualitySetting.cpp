#include "flow/QualitySetting.h"

#include "core/GamePrefs.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/Renderer.h"

namespace QualitySetting {

namespace {
constexpr int kLow = 1, kHigh = 2;
} // namespace

std::optional<RenderQuality> saved() {
    const int stored = _GamePrefs::GetQuality();
    if (stored == kLow) return RenderQuality::Low;
    if (stored == kHigh) return RenderQuality::High;
    if (stored != 0)
        Log::warning("The saved render quality " + std::to_string(stored) +
                     " is neither low (1) nor high (2); the graphics driver's pick is used");
    return std::nullopt;
}

void choose(World& world, RenderQuality quality) {
    _GamePrefs::SetQuality(quality == RenderQuality::High ? kHigh : kLow);
    world.system<Renderer>().quality = quality;
}

RenderQuality applyAtStart(World& world, const std::string& commandLine) {
    Renderer& renderer = world.system<Renderer>();
    if (!commandLine.empty()) return renderer.quality; // the window applied it already
    if (const std::optional<RenderQuality> choice = saved(); choice && *choice != renderer.quality) {
        renderer.quality = *choice;
        Log::info(std::string("Drawing at ") + (*choice == RenderQuality::High ? "high" : "low") +
                  " quality, as chosen in the settings");
    }
    return renderer.quality;
}

} // namespace QualitySetting

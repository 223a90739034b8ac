// QualitySetting.h — the player's choice of render quality, kept with the other settings (2 high,
// 1 low, 0 no choice yet). Without a choice the renderer keeps what the window picked for the
// graphics driver: low on a software rasteriser, high otherwise. A choice applies from the next
// frame on; --quality on the command line overrides the saved one for that run only.
#pragma once
#include <optional>
#include <string>

class World;
enum class RenderQuality;

namespace QualitySetting {

// The saved choice, if the player made one (a stored value that is neither is logged and ignored).
std::optional<RenderQuality> saved();
// Saves `quality` as the player's choice and draws with it at once.
void choose(World& world, RenderQuality quality);
// At start-up, once the preferences are open: the saved choice, unless `commandLine` (the value
// of --quality, empty when not given) names one. Returns the quality the renderer now draws at.
RenderQuality applyAtStart(World& world, const std::string& commandLine);

} // namespace QualitySetting

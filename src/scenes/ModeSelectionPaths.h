// ModeSelectionPaths.h — the paths of the mode screen's objects that the tests and the automation
// protocol's users reach by name; the scene's builder creates each under the last part of its
// path. The texts are the protocol's, kept as they are.
#pragma once

namespace modepath {

constexpr const char* kModeCanvas = "ModeCanvas";
constexpr const char* kLevelsButton = "ModeCanvas/LevelsButton";
constexpr const char* kFreePlayButton = "ModeCanvas/FreePlayButton";

} // namespace modepath

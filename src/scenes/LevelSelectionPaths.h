// LevelSelectionPaths.h — the paths of the level screen's objects that the tests and the
// automation protocol's users reach by name; the scene's builder creates each under the last part
// of its path (one tile per level under the grid, "Level1" ... "Level10"). The texts are the
// protocol's, kept as they are.
#pragma once

namespace levelspath {

constexpr const char* kLevelCanvas = "LevelCanvas";
constexpr const char* kLevelGrid = "LevelCanvas/Grid";

} // namespace levelspath

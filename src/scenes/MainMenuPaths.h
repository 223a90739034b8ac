// MainMenuPaths.h — the paths of the main menu's objects that the tests and the automation
// protocol's users reach by name; the scene's builder creates each under the last part of its
// path. The texts are the protocol's, kept as they are.
#pragma once

namespace mainmenupath {

constexpr const char* kMenuCanvas = "MenuCanvas";
constexpr const char* kPlayButton = "MenuCanvas/PlayButton";
constexpr const char* kStartBonusPanel = "MenuCanvas/StartBonusPanel";
constexpr const char* kStartBonusOk = "MenuCanvas/StartBonusPanel/Card/OkButton";

} // namespace mainmenupath

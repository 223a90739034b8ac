// GamePlayPaths.h — the paths of the level scene's objects that the tests and the automation
// protocol's users reach by name. The level scene's builders create each object under the last
// part of its path. The texts are the protocol's, kept as they are.
#pragma once

namespace gameplaypath {

constexpr const char* kPanels = "Panels";
constexpr const char* kStoryPanel = "Panels/StoryPanel";
constexpr const char* kStoryStart = "Panels/StoryPanel/Card/StartButton";
constexpr const char* kPausePanel = "Panels/PausePanel";
constexpr const char* kPauseResume = "Panels/PausePanel/Card/ResumeButton";
constexpr const char* kPauseMenu = "Panels/PausePanel/Card/MenuButton";
constexpr const char* kObjectivePanel = "Panels/ObjectivePanel";
constexpr const char* kObjectiveOk = "Panels/ObjectivePanel/Card/OkButton";
constexpr const char* kLevelCompletePanel = "Panels/LevelCompletePanel";
constexpr const char* kNextLevel = "Panels/LevelCompletePanel/Card/NextLevelButton";
constexpr const char* kLastLevelCompletePanel = "Panels/LastLevelCompletePanel";
constexpr const char* kLevelFailedPanel = "Panels/LevelFailedPanel";
constexpr const char* kSplash = "Panels/Splash";

// Every path above, for the check that the built scene has them all.
constexpr const char* kAll[] = {kPanels,
                                kStoryPanel,
                                kStoryStart,
                                kPausePanel,
                                kPauseResume,
                                kPauseMenu,
                                kObjectivePanel,
                                kObjectiveOk,
                                kLevelCompletePanel,
                                kNextLevel,
                                kLastLevelCompletePanel,
                                kLevelFailedPanel,
                                kSplash};

} // namespace gameplaypath

#include "scenes/GameScenes.h"

#include "platform/World.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GamePlayScene.h"
#include "scenes/LevelSelectionScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/ModeSelectionScene.h"
#include "scenes/NearestTargetScene.h"
#include "scenes/ShowcaseScene.h"
#include "scenes/StartupScene.h"
#include "scenes/StoreScene.h"

// Build index order is the game's: the program opens index 0 (the start-up) without --scene, and
// the mode screen's back button loads index 1, the main menu.
void registerGameScenes(SceneManager& scenes) {
    scenes.addScene("Startup", 0, buildStartupScene);
    scenes.addScene("MainMenu", 1, buildMainMenuScene);
    scenes.addScene("ModeSelection", 2, buildModeSelectionScene);
    scenes.addScene("LevelSelection", 3, buildLevelSelectionScene);
    scenes.addScene("GamePlay", 4, buildGamePlayScene);
    scenes.addScene("Store", 5, buildStoreScene);
    scenes.addScene("Showcase", 6, buildShowcaseScene);
    scenes.addScene("Empty", 7, [](World&) {});
    scenes.addScene("NearestTarget", 8, buildNearestTargetScene);
    scenes.addScene("DirtyStore", 9, buildDirtyStoreScene);
}

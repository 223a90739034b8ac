#include "scenes/GameScenes.h"

#include "platform/World.h"
#include "platform/scene/SceneManager.h"
#include "scenes/NearestTargetScene.h"
#include "scenes/ShowcaseScene.h"
#include "scenes/StoreScene.h"
#include "scenes/store/StoreDirtyStage.h"

// Build index order is the game's: the first scene is the one the program opens without --scene.
// The store opens first until the start-up and menu scenes exist.
void registerGameScenes(SceneManager& scenes) {
    scenes.addScene("Store", 0, buildStoreScene);
    scenes.addScene("Showcase", 1, buildShowcaseScene);
    scenes.addScene("Empty", 2, [](World&) {});
    scenes.addScene("NearestTarget", 3, buildNearestTargetScene);
    scenes.addScene("DirtyStore", 4, buildDirtyStoreScene);
}

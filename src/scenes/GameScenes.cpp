#include "scenes/GameScenes.h"

#include "platform/World.h"
#include "platform/scene/SceneManager.h"
#include "scenes/ShowcaseScene.h"

// Build index order is the game's: the first scene is the one the program opens without --scene.
void registerGameScenes(SceneManager& scenes) {
    // The showcase opens until the game's own first scene takes index 0.
    scenes.addScene("Showcase", 0, buildShowcaseScene);
    scenes.addScene("Empty", 1, [](World&) {});
}

#include "scenes/GameScenes.h"

#include "platform/World.h"
#include "platform/scene/SceneManager.h"

// Build index order is the game's: the first scene is the one the program opens without --scene.
void registerGameScenes(SceneManager& scenes) {
    // Placeholder until the game's own first scene takes index 0.
    scenes.addScene("Empty", 0, [](World&) {});
}

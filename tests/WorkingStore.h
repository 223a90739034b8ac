// WorkingStore.h — tests of the working store start where a player stands once the store is
// bought and cleaned: both story flags saved before the scene is built, in a world's own
// preference store or in the data directory a driven program will open.
#pragma once
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameScenes.h"
#include "story/StoreStage.h"

#include <filesystem>

inline void seedWorkingStore(World& world) {
    skipToWorkingStore(world.system<Prefs>());
}

inline void seedWorkingStore(const std::filesystem::path& dataDir) {
    World scratch{World::Config{1.0f / 60.0f, 1}};
    Prefs& prefs = scratch.system<Prefs>();
    if (!prefs.open(dataDir)) return;
    skipToWorkingStore(prefs);
    prefs.save();
}

// The "Store" scene of the game, bought and cleaned, built into `world` (its first frame not run).
inline bool loadWorkingStore(World& world) {
    seedWorkingStore(world);
    SceneManager& scenes = world.system<SceneManager>();
    registerGameScenes(scenes);
    if (!scenes.load("Store")) return false;
    scenes.applyPendingLoads();
    return true;
}

// GameScenes.h — every scene builder of the game, registered by name and build index.
#pragma once

class SceneManager;

void registerGameScenes(SceneManager& scenes);

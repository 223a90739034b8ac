// GamePlayScene.h — the levels mode scene ("GamePlay"): plays the level saved under
// "CurrentLevel" — its story panel, tasks and cut-scenes — with the pause panel, the result panels
// and the loading screens back to the menu, into the level again or on to the next one.
#pragma once

#include <vector>

class World;
struct LevelDescription;

void buildGamePlayScene(World& world);

// The levels the scene is built with, by number - 1.
const std::vector<LevelDescription>& gamePlayLevels();

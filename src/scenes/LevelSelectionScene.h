// LevelSelectionScene.h — the level screen ("LevelSelection"): ten level buttons, the locked ones
// marked, the next one offered for a rewarded ad.
#pragma once

class World;

void buildLevelSelectionScene(World& world);

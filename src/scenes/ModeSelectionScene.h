// ModeSelectionScene.h — the mode screen ("ModeSelection"): the levels or free play in the store.
#pragma once

class World;

void buildModeSelectionScene(World& world);

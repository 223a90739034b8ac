// MainMenuScene.h — the main menu ("MainMenu", build index 1): Play, settings, privacy, rate,
// the exit question and the first-run welcome.
#pragma once

class World;

void buildMainMenuScene(World& world);

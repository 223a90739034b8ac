// StartupScene.h — the first scene (build index 0): the ad service gathers consent, initialises
// the ad networks and hands over to the main menu, behind a title screen.
#pragma once

class World;

void buildStartupScene(World& world);

// GamePlayReferences.h — the play scene's registry of objects several parts of the game need, and
// the place where the level being played is decided: it picks the control scheme, places the
// player (or its camera) and the truck at the level's start points and activates the level.
#pragma once
#include "platform/Component.h"
#include "platform/Registered.h"

#include <cstdint>
#include <vector>

class Canvas;
class Image;
class Label;

// One control scheme: its player, camera and on-screen control canvas.
struct Controller {
    Ref<GameObject> Player;
    Ref<GameObject> playerCamera;
    Ref<Canvas> controller;

    FIELDS(Controller, Player, playerCamera, controller)
};

class GamePlayReferences : public Component {
public:
    static RegisteredRef<GamePlayReferences> Instance; // the newest registry; set when created

    int32_t selectedPlayer = 0;
    int32_t selectedLevel = 0;                  // when not 0, played instead of the saved level
    std::vector<Controller> controller;         // first for level 1, third for every other level
    Ref<Transform> garbageTruck;                // the truck of the outdoor tasks
    std::vector<Ref<Transform>> PlayerPos;      // start of the player (level 1) or camera, by level - 1
    std::vector<Ref<Transform>> truckPositions; // start of the truck, by level - 1
    std::vector<Ref<GameObject>> Levels;        // each level's content, by level - 1
    Ref<Canvas> miniMap;
    Ref<Canvas> mainCanvas;
    Ref<GameObject> levelComplete;
    Ref<GameObject> lastLevelComplete;
    Ref<GameObject> levelFailed;
    Ref<GameObject> pausePanel;
    Ref<GameObject> rateUsPanel;
    Ref<GameObject> watchAd;
    Ref<GameObject> noInternet;
    Ref<GameObject> storyPanel;
    Ref<GameObject> menuLoadScreen;
    Ref<GameObject> restartLoadScreen;
    Ref<GameObject> NextLevelLoadScreen;
    Ref<Label> taskText;
    Ref<Label> promptText;
    Ref<Image> fadeImage;
    Ref<GameObject> loadButton;
    Ref<GameObject> unLoadButton;
    Ref<GameObject> refillFuelButton;
    Ref<Image> changeControllerButton;
    // Chosen when created
    Ref<GameObject> Player;        // the active player object
    Ref<GameObject> playerCamera;  // the active player camera
    Ref<Canvas> currentController; // the active control canvas
    int32_t currentLevel = 0;      // the level being played, 1-based

    FIELDS(GamePlayReferences, selectedPlayer, selectedLevel, controller, garbageTruck, PlayerPos,
           truckPositions, Levels, miniMap, mainCanvas, levelComplete, lastLevelComplete, levelFailed,
           pausePanel, rateUsPanel, watchAd, noInternet, storyPanel, menuLoadScreen, restartLoadScreen,
           NextLevelLoadScreen, taskText, promptText, fadeImage, loadButton, unLoadButton, refillFuelButton,
           changeControllerButton, Player, playerCamera, currentController, currentLevel)

protected:
    void awake() override;

private:
    void placeTruck(size_t level);
    void useScheme(const Controller& scheme);
};

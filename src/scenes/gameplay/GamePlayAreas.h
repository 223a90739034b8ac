// GamePlayAreas.h — the levels scene's builder, split by area. `buildGamePlayScene` calls the
// areas in order; each adds its objects and records in `GamePlayContext` what a later area wires
// to. A new area is a file in this folder with one function declared here.
#pragma once

class BackKey;
class Camera;
class Canvas;
class FirstPersonController;
class GameObject;
class GamePlayBtns;
class GamePlayReferences;
class Image;
class Interactor;
class Label;
class LoadingScreen;
class OnScreenButton;
class TruckCab;
class UIButtons;
class World;

struct GamePlayContext {
    World& world;
    BackKey* backKey = nullptr;       // made first, so it sees each back press before the controls
    GameObject* refsObject = nullptr; // "GamePlayReferences", off until the levels are wired
    GamePlayReferences* refs = nullptr;
    // The player.
    GameObject* player = nullptr;
    Camera* eyeCamera = nullptr;
    GameObject* hands = nullptr; // where picked-up things are held
    FirstPersonController* walker = nullptr;
    Interactor* interactor = nullptr;
    // The controls canvas and what it shows.
    Canvas* controls = nullptr;
    GameObject* onFoot = nullptr;  // look area, stick and use button
    OnScreenButton* use = nullptr; // shown while something usable is in sight
    Label* promptText = nullptr;   // what the player looks at
    Label* counterText = nullptr;  // the trash levels' collected-items counter
    Label* taskLine = nullptr;     // the task line at the top
    Label* timeText = nullptr;     // the timer of the timed levels
    // The panels canvas and its panels.
    Canvas* panels = nullptr;
    GameObject* flow = nullptr; // "GameFlow": the manager and the buttons' handlers
    GamePlayBtns* btns = nullptr;
    UIButtons* uiButtons = nullptr;
    GameObject* story = nullptr;
    Label* storyTitle = nullptr;
    Label* storyText = nullptr;
    GameObject* pause = nullptr;
    GameObject* complete = nullptr;
    GameObject* last = nullptr;
    GameObject* failed = nullptr;
    GameObject* watchAd = nullptr;
    GameObject* noInternet = nullptr;
    GameObject* rateUs = nullptr;
    GameObject* timeUp = nullptr; // fails the level when shown
    Image* splash = nullptr;      // the lake's splash over the screen
    Image* fade = nullptr;
    LoadingScreen* toMenu = nullptr;
    LoadingScreen* again = nullptr;
    LoadingScreen* next = nullptr;
    // The garbage truck's cab.
    TruckCab* cab = nullptr;
};

// The areas, in the order the scene is built.
void buildGamePlaySound(GamePlayContext& ctx);    // the music and the button and result sounds
void buildGamePlayPlayer(GamePlayContext& ctx);   // the overview camera, the player and its eye
void buildGamePlayControls(GamePlayContext& ctx); // stick, look area, use button, prompt, task line, timer
void buildGamePlayPanels(GamePlayContext& ctx); // story, pause, result and ad panels, splash, loading screens
void buildGamePlayTruck(GamePlayContext& ctx);  // the garbage truck, its cab and the jobs at its stops
// The levels with their start places, the registry's wiring and the level being played.
void buildGamePlayLevels(GamePlayContext& ctx);

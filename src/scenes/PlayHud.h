// PlayHud.h — the on-screen pieces every play scene shares: the prompt panel with its instruction
// line, the notice panel, the reticle, the on-screen "Interact" and "Throw" buttons, the stick and
// the look area, and a row of 3D guidance arrows that bob above their targets.
#pragma once
#include "platform/Math.h"

#include <string>
#include <vector>

class Canvas;
class GameObject;
class Label;
class PromptTextUI;
class ShowNotification;
class Transform;
class TutorialArrow;
class World;

struct PlayHud {
    Canvas* canvas = nullptr;       // the controls and prompts (sort order 10)
    PromptTextUI* prompt = nullptr; // prompt panel and instruction line
    ShowNotification* notice = nullptr;
    GameObject* reticle = nullptr;
    GameObject* interactButton = nullptr;
    GameObject* throwButton = nullptr; // shown while a box is carried
    GameObject* controls = nullptr;    // stick and look area: hidden while a panel has the player
    Label* coinsText = nullptr;        // the balance, top right
    GameObject* coinsPanel = nullptr;

    static constexpr const char* kTapButton = "Tap";
};

PlayHud buildPlayHud(World& world);

// One arrow per guidance step, hovering `height` above each target and bobbing; the row's
// arrows start hidden (the row shows them by step).
TutorialArrow& buildGuidanceArrows(World& world, const std::vector<Vec3>& targets, float height = 0.9f);
// One bobbing guidance arrow whose tip points down at `position` (world units).
GameObject& buildGuidanceArrow(World& world, const std::string& name, Vec3 position,
                               Transform* parent = nullptr);

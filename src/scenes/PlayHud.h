// PlayHud.h — the on-screen pieces every play scene shares: the prompt panel with its instruction
// line, the notice panel, the reticle, the on-screen "Interact" and "Throw" buttons, the stick and
// the look area, and a row of 3D guidance arrows that bob above their targets.
#pragma once
#include "platform/Component.h"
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

// Keeps the instruction line between the panels in the top corners (the clock, the balance):
// `maxWidth` wide where the screen has room, narrower on a narrow one, where it also grows to
// `narrowHeight` so a long instruction still reads on two lines. Where even that leaves too
// little room (a tall phone), the line takes a row of its own under the corner panels.
class InstructionLine : public Component {
public:
    float maxWidth = 760.0f;    // canvas units
    float minWidth = 360.0f;    // canvas units; narrower than this, the line goes under the corners
    float cornerRoom = 236.0f;  // canvas units kept free at each side for the corner panels
    float top = 52.0f;          // canvas units from the screen's top, between the corners
    float rowTop = 112.0f;      // canvas units from the screen's top, in a row of its own
    float margin = 24.0f;       // canvas units at each side, in a row of its own
    float height = 56.0f;       // canvas units
    float narrowHeight = 70.0f; // canvas units, between the corners below `maxWidth`
    FIELDS(InstructionLine, maxWidth, minWidth, cornerRoom, top, rowTop, margin, height, narrowHeight)

    // Canvas units from the screen's top to the line's lower edge, as last laid out.
    float bottom() const { return bottom_; }

protected:
    void lateUpdate() override;

private:
    float bottom_ = 108.0f;
};

// One arrow per guidance step, hovering `height` above each target and bobbing; the row's
// arrows start hidden (the row shows them by step).
TutorialArrow& buildGuidanceArrows(World& world, const std::vector<Vec3>& targets, float height = 0.9f);
// One bobbing guidance arrow whose tip points down at `position` (world units).
GameObject& buildGuidanceArrow(World& world, const std::string& name, Vec3 position,
                               Transform* parent = nullptr);

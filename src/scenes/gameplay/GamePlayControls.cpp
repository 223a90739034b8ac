// The levels scene's controls: stick, look area, use button and reticle, what the player looks at,
// the counter, the task line and the timer.
#include "core/GameLayers.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LookArea.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "scenes/FlowUi.h"
#include "scenes/PlayHud.h"
#include "scenes/gameplay/GamePlayAreas.h"

using namespace flowui;

namespace {

// The player walks and looks only while the control canvas is up and time runs.
class ControlsFollowCanvas : public Component {
public:
    Ref<FirstPersonController> player;
    Ref<Canvas> controls;
    FIELDS(ControlsFollowCanvas, player, controls)

protected:
    void update() override {
        FirstPersonController* walker = player.get();
        const Canvas* canvas = controls.get();
        if (walker) walker->inputEnabled = canvas && canvas->enabled() && world().time().timeScale > 0.0f;
    }
};

} // namespace

void buildGamePlayControls(GamePlayContext& ctx) {
    World& world = ctx.world;
    GameObject& player = *ctx.player;
    Camera& eyeCamera = *ctx.eyeCamera;
    GameObject& hands = *ctx.hands;
    FirstPersonController& walker = *ctx.walker;
    Canvas& controls = ui::createCanvas(world, "Controls", 10);
    Transform& c = controls.transform();
    // On foot: the look area (its taps use what the player looks at), the stick and the use button.
    GameObject& onFoot = world.createObject("OnFoot", &c);
    onFoot.addComponent<RectTransform>().stretch();
    Transform& f = onFoot.transform();
    ui::createLookArea(f, "LookArea", PlayHud::kTapButton);
    OnScreenJoystick& stick = ui::createJoystick(f, "Joystick", 220.0f);
    rectOf(stick.gameObject()).place({0.0f, 0.0f}, {220.0f, 220.0f}, {150.0f, 150.0f});
    rectOf(stick.gameObject()).pivot = Vec2(0.5f);
    OnScreenButton& use =
        ui::createOnScreenButton(f, "InteractButton", "Interact", "Use", 130.0f,
                                 world.system<UiSystem>().sprite(UiSystem::Sprite::TapIcon));
    rectOf(use.gameObject()).place({1.0f, 0.0f}, {130.0f, 130.0f}, {-140.0f, 140.0f});
    rectOf(use.gameObject()).pivot = Vec2(0.5f);
    use.gameObject().setActive(false); // shown while something usable is in sight
    Image& reticle = ui::createImage(f, "Reticle", Color{1, 1, 1, 0.85f}, {10.0f, 10.0f});
    ui::roundCorners(reticle, 5.0f);
    reticle.raycastTarget = false;

    // What the player looks at, under the reticle.
    PromptTextUI& prompt = buildPromptUi(world, c);
    Label& promptText = *prompt.promptText;
    prompt.textParent->setActive(false);

    Interactor& interactor = player.addComponent<Interactor>();
    interactor.tapButton = PlayHud::kTapButton;
    interactor.playerController = onFoot;
    interactor.targetImage = reticle.gameObject();
    interactor.cam = eyeCamera;
    interactor.radius = 3.0f;
    interactor.pickUpPoint = hands.transform();
    interactor.layerToInteract = GameLayers::interactMask(world.layers());
    interactor.promptUI = prompt;

    // The collected-items counter of the trash levels, under the task line.
    Image& counterPanel =
        ui::createImage(c, "CounterPanel", Color{0.06f, 0.09f, 0.14f, 0.8f}, {200.0f, 52.0f});
    ui::roundCorners(counterPanel, 14.0f);
    counterPanel.raycastTarget = false;
    rectOf(counterPanel.gameObject()).place({0.5f, 1.0f}, {200.0f, 52.0f}, {0.0f, -116.0f});
    Label& counterText =
        ui::createLabel(counterPanel.transform(), "Count", "0 / 0", 28.0f, TextAnchor::MiddleCenter);
    rectOf(counterText.gameObject()).stretch(6.0f);
    counterText.bold = true;
    counterPanel.gameObject().setActive(false); // the trash levels' counter shows it
    Image& taskPanel = ui::createImage(c, "TaskPanel", Color{0.06f, 0.09f, 0.14f, 0.8f}, {700.0f, 56.0f});
    ui::roundCorners(taskPanel, 14.0f);
    taskPanel.raycastTarget = false;
    rectOf(taskPanel.gameObject()).place({0.5f, 1.0f}, {700.0f, 56.0f}, {0.0f, -52.0f});
    Label& taskLine = ui::createLabel(taskPanel.transform(), "TaskLine", "", 26.0f, TextAnchor::MiddleCenter);
    rectOf(taskLine.gameObject()).stretch(10.0f);
    Label& timeText = ui::createLabel(c, "TimeText", "", 34.0f, TextAnchor::MiddleCenter, {160.0f, 50.0f});
    rectOf(timeText.gameObject()).place({1.0f, 1.0f}, {160.0f, 50.0f}, {-110.0f, -52.0f});
    timeText.bold = true;
    GameObject& controlsGlue = world.createObject("ControlsGlue");
    ControlsFollowCanvas& glue = controlsGlue.addComponent<ControlsFollowCanvas>();
    glue.player = walker;
    glue.controls = controls;

    ctx.interactor = &interactor;
    ctx.controls = &controls;
    ctx.onFoot = &onFoot;
    ctx.use = &use;
    ctx.promptText = &promptText;
    ctx.counterText = &counterText;
    ctx.taskLine = &taskLine;
    ctx.timeText = &timeText;
}

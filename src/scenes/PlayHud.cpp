#include "scenes/PlayHud.h"

#include "core/PromptTextUI.h"
#include "core/ShowNotification.h"
#include "core/TutorialArrow.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LookArea.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "uifx/Arrow3D.h"

#include <algorithm>

namespace {
// Works only for components on interface elements: the RectTransform is used without a check, so
// the object must have one.
RectTransform& rectOf(Component& c) {
    return *c.gameObject().getComponent<RectTransform>();
}
} // namespace

PromptTextUI& buildPromptUi(World& world, Transform& root) {
    GameObject& promptUi = world.createObject("PromptUI", &root);
    promptUi.addComponent<RectTransform>().stretch();
    Image& promptPanel = ui::createImage(promptUi.transform(), "PromptPanel",
                                         Color{0.05f, 0.07f, 0.1f, 0.72f}, {320.0f, 52.0f});
    ui::roundCorners(promptPanel, 14.0f);
    promptPanel.raycastTarget = false;
    rectOf(promptPanel).place({0.5f, 0.5f}, {320.0f, 52.0f}, {0.0f, -70.0f});
    Label& promptText =
        ui::createLabel(promptPanel.transform(), "PromptText", "", 26.0f, TextAnchor::MiddleCenter);
    rectOf(promptText).stretch(6.0f);
    promptText.bold = true;
    PromptTextUI& prompt = promptUi.addComponent<PromptTextUI>();
    prompt.textParent = promptPanel.gameObject();
    prompt.promptText = promptText;
    return prompt;
}

PlayHud buildPlayHud(World& world) {
    PlayHud hud;
    hud.canvas = &ui::createCanvas(world, "HUD", 10);
    Transform& root = hud.canvas->transform();

    // The look area lies under everything else; its taps work the tap button of the interactor.
    LookArea& look = ui::createLookArea(root, "LookArea", PlayHud::kTapButton);
    GameObject& controls = world.createObject("Controls", &root);
    controls.addComponent<RectTransform>().stretch();
    look.transform().setParent(&controls.transform(), false);
    OnScreenJoystick& stick = ui::createJoystick(controls.transform(), "Joystick", 220.0f);
    rectOf(stick).place({0.0f, 0.0f}, {220.0f, 220.0f}, {150.0f, 150.0f});
    rectOf(stick).pivot = Vec2(0.5f);
    hud.controls = &controls;

    // A white dot in a dark rim: it reads over a pale price card or wall as well as over a dark shelf.
    Image& reticle = ui::createImage(root, "Reticle", Color{0.1f, 0.1f, 0.1f, 0.7f}, {14.0f, 14.0f});
    ui::roundCorners(reticle, 7.0f);
    reticle.raycastTarget = false;
    Image& dot = ui::createImage(reticle.transform(), "Dot", Color{1, 1, 1, 0.9f}, {9.0f, 9.0f});
    ui::roundCorners(dot, 4.5f);
    dot.raycastTarget = false;
    hud.reticle = &reticle.gameObject();
    hud.reticle->setActive(false);

    UiSystem& uiSystem = world.system<UiSystem>();
    OnScreenButton& interact = ui::createOnScreenButton(root, "InteractButton", "Interact", "Use", 130.0f,
                                                        uiSystem.sprite(UiSystem::Sprite::TapIcon));
    rectOf(interact).place({1.0f, 0.0f}, {130.0f, 130.0f}, {-140.0f, 140.0f});
    rectOf(interact).pivot = Vec2(0.5f);
    hud.interactButton = &interact.gameObject();
    OnScreenButton& throwing = ui::createOnScreenButton(root, "ThrowButton", "Throw", "Throw", 100.0f,
                                                        uiSystem.sprite(UiSystem::Sprite::ThrowIcon));
    rectOf(throwing).place({1.0f, 0.0f}, {100.0f, 100.0f}, {-290.0f, 110.0f});
    rectOf(throwing).pivot = Vec2(0.5f);
    hud.throwButton = &throwing.gameObject();
    hud.throwButton->setActive(false);

    // Prompt under the reticle; the instruction line across the top.
    PromptTextUI& prompt = buildPromptUi(world, root);
    Transform& promptUi = prompt.transform();
    Image& instPanel =
        ui::createImage(promptUi, "InstructionPanel", Color{0.06f, 0.09f, 0.14f, 0.8f}, {760.0f, 56.0f});
    ui::roundCorners(instPanel, 14.0f);
    instPanel.raycastTarget = false;
    rectOf(instPanel).place({0.5f, 1.0f}, {760.0f, 56.0f}, {0.0f, -52.0f});
    instPanel.gameObject().addComponent<InstructionLine>();
    Label& instText = ui::createLabel(instPanel.transform(), "InstructionText", "Walk into the store.", 24.0f,
                                      TextAnchor::MiddleCenter);
    rectOf(instText).stretch(10.0f);
    instText.bestFit = true;
    instText.minSize = 14.0f;
    instText.maxSize = 24.0f;

    prompt.instText = instText;
    hud.prompt = &prompt;

    // The notice panel: a red strip with a white text and an icon (child 1).
    Image& notice = ui::createImage(root, "NoticePanel", Color{1, 0, 0, 1}, {420.0f, 60.0f});
    ui::roundCorners(notice, 12.0f);
    notice.raycastTarget = false;
    rectOf(notice).place({0.5f, 0.5f}, {420.0f, 60.0f}, {0.0f, 120.0f});
    // The text keeps clear of the icon on the left, and as far from the right edge so it stays
    // centred; a long notice shrinks to fit the strip instead of running over its edges.
    constexpr float kIconRoom = 40.0f;
    Label& noticeText = ui::createLabel(notice.transform(), "Text", "", 28.0f, TextAnchor::MiddleCenter);
    rectOf(noticeText).stretch(8.0f);
    rectOf(noticeText).sizeDelta.x = -2.0f * kIconRoom;
    noticeText.bold = true;
    noticeText.bestFit = true;
    noticeText.minSize = 16.0f;
    noticeText.maxSize = 28.0f;
    Image& icon = ui::createImage(notice.transform(), "Icon", Color{1, 1, 1, 0.9f}, {12.0f, 12.0f});
    rectOf(icon).place({0.0f, 0.5f}, {12.0f, 12.0f}, {22.0f, 0.0f});
    hud.notice = &notice.gameObject().addComponent<ShowNotification>();

    // The balance, top right.
    Image& coins = ui::createImage(root, "CoinsPanel", Color{0.08f, 0.1f, 0.14f, 0.8f}, {200.0f, 56.0f});
    ui::roundCorners(coins, 14.0f);
    coins.raycastTarget = false;
    rectOf(coins).place({1.0f, 1.0f}, {200.0f, 56.0f}, {-24.0f, -24.0f});
    Image& coin = ui::createImage(coins.transform(), "Coin", Color::fromHex(0xf2c230), {34.0f, 34.0f});
    ui::roundCorners(coin, 17.0f);
    rectOf(coin).place({0.0f, 0.5f}, {34.0f, 34.0f}, {30.0f, 0.0f});
    Label& coinsText = ui::createLabel(coins.transform(), "CoinsText", "0", 28.0f, TextAnchor::MiddleRight);
    rectOf(coinsText).stretch(14.0f);
    coinsText.bold = true;
    hud.coinsText = &coinsText;
    hud.coinsPanel = &coins.gameObject();
    return hud;
}

void InstructionLine::lateUpdate() {
    RectTransform* line = gameObject().getComponent<RectTransform>();
    const RectTransform* parent =
        line ? transform().parent()->gameObject().getComponent<RectTransform>() : nullptr;
    if (!parent) return;
    const float width = parent->rect().size.x;
    const float between = width - 2.0f * cornerRoom;
    // The line hangs from its top edge, so a taller one grows downwards.
    if (between >= minWidth) {
        line->sizeDelta = Vec2(std::min(between, maxWidth), between < maxWidth ? narrowHeight : height);
        line->anchoredPosition.y = -top;
    } else {
        line->sizeDelta = Vec2(std::clamp(width - 2.0f * margin, 0.0f, maxWidth), height);
        line->anchoredPosition.y = -rowTop;
    }
    bottom_ = -line->anchoredPosition.y + line->sizeDelta.y;
}

GameObject& buildGuidanceArrow(World& world, const std::string& name, Vec3 position, Transform* parent) {
    Tweens& tweens = world.system<Tweens>();
    const Color colour = Color::fromHex(0xffc21a);
    GameObject& arrow = world.createObject(name, parent);
    arrow.addComponent<Arrow3D>();
    arrow.transform().setPosition(position);
    // The moving parts hang on this inner object. The tween changes only its local position, so
    // the outer arrow can be placed anywhere without the two getting in each other's way.
    GameObject& bob = world.createObject("Bob", &arrow.transform());
    // A downward arrow: a shaft over a tip made of a box turned on its edge.
    GameObject& shaft =
        props::block(world, "Shaft", {0, 0.32f, 0}, {0.08f, 0.32f, 0.08f}, colour, &bob.transform());
    GameObject& tip = props::block(world, "Tip", {0, 0.1f, 0}, {0.2f, 0.2f, 0.2f}, colour, &bob.transform());
    tip.transform().setLocalEulerAngles({45.0f, 0.0f, 45.0f});
    tip.transform().setLocalScale({0.2f, 0.2f, 0.06f});
    // Emission in the arrow's own colour keeps it bright in poorly lit spots.
    for (GameObject* part : {&shaft, &tip})
        if (auto* renderer = part->getComponent<MeshRenderer>()) renderer->material().setEmission(colour);
    // Rises by 0.18 in 0.6 seconds and sinks back in the same time, so a full bob takes 1.2
    // seconds. The -1 repeats it without end.
    tweens.localMove(bob.transform(), {0.0f, 0.18f, 0.0f}, 0.6f)
        .setLoops(-1, Loop::Yoyo)
        .setEase(Ease::InOutSine);
    return arrow;
}

TutorialArrow& buildGuidanceArrows(World& world, const std::vector<Vec3>& targets, float height) {
    GameObject& row = world.createObject("GuidanceArrows");
    TutorialArrow& arrows = row.addComponent<TutorialArrow>();
    for (size_t i = 0; i < targets.size(); ++i) {
        // Height is added to y only: a target at (2, 0, 5) with height 1.5 puts the arrow at (2,
        // 1.5, 5).
        GameObject& arrow = buildGuidanceArrow(world, "Arrow" + std::to_string(i),
                                               targets[i] + Vec3(0.0f, height, 0.0f), &row.transform());
        // Arrows start hidden and are stored in the order of the targets, so index i in Arrows
        // belongs to targets[i]. An empty target list gives a component with no arrows.
        arrow.setActive(false);
        arrows.Arrows.emplace_back(arrow);
    }
    return arrows;
}

// The market's pieces of the store: the rating beside the clock on the HUD, and the thought
// bubbles over the customers' heads.
#include "market/RatingBadge.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenes/store/StoreAreas.h"
#include "store/CustomerManger.h"
#include "store/ThoughtBubbles.h"
#include "uifx/KeepClear.h"

#include <string>

namespace {
using namespace storescene;
} // namespace

void buildStoreMarket(StoreContext& ctx) {
    World& world = ctx.world;
    Transform& hud = ctx.hud.canvas->transform();

    // The rating, under the clock: the top row between the clock and the balance belongs to the
    // instruction line.
    Image& badge = ui::createImage(hud, "RatingPanel", Color{0.08f, 0.1f, 0.14f, 0.85f}, {180.0f, 36.0f});
    ui::roundCorners(badge, 12.0f);
    badge.raycastTarget = false;
    rectOf(badge).place({0.0f, 1.0f}, {180.0f, 36.0f}, {24.0f, -108.0f});
    rectOf(badge).pivot = {0.0f, 1.0f};
    RatingBadge& rating = badge.gameObject().addComponent<RatingBadge>();
    Label& stars =
        ui::createLabel(badge.transform(), "Stars", "", 22.0f, TextAnchor::MiddleLeft, {116.0f, 32.0f});
    rectOf(stars).place({0.0f, 0.5f}, {116.0f, 32.0f}, {12.0f, 0.0f});
    rectOf(stars).pivot = {0.0f, 0.5f};
    stars.setColor(Color::fromHex(0xf2c230));
    Label& figure =
        ui::createLabel(badge.transform(), "Rating", "", 20.0f, TextAnchor::MiddleRight, {48.0f, 32.0f});
    rectOf(figure).place({1.0f, 0.5f}, {48.0f, 32.0f}, {-10.0f, 0.0f});
    rectOf(figure).pivot = {1.0f, 0.5f};
    figure.bold = true;
    // Under the instruction line where that takes a row of its own (the HUD's layout keeps the
    // delivery panel under both).
    Transform* linePanel = hud.find("PromptUI/InstructionPanel");
    RectTransform* line = linePanel ? linePanel->gameObject().getComponent<RectTransform>() : nullptr;
    KeepClear& clear = badge.gameObject().addComponent<KeepClear>();
    clear.restTop = 108.0f;
    if (line) clear.obstacles.emplace_back(*line);
    rating.stars = stars;
    rating.figure = figure;

    // Thought bubbles, one per customer of the pool, under the HUD.
    GameObject* pool = world.find("Customers");
    CustomerManger* spawner = pool ? pool->getComponent<CustomerManger>() : nullptr;
    Canvas& canvas = ui::createCanvas(world, "ThoughtCanvas", 5);
    ThoughtBubbles& bubbles = canvas.gameObject().addComponent<ThoughtBubbles>();
    bubbles.spawner = spawner;
    bubbles.camera = ctx.camera;
    const int count = spawner ? spawner->maxCustomers : 8;
    for (int i = 0; i < count; ++i) {
        Image& back = ui::createImage(canvas.transform(), "Thought" + std::to_string(i),
                                      Color{1.0f, 1.0f, 1.0f, 0.92f}, {190.0f, 40.0f});
        ui::roundCorners(back, 16.0f);
        back.raycastTarget = false;
        rectOf(back).pivot = {0.5f, 0.0f};
        Label& text = ui::createLabel(back.transform(), "Text", "", 22.0f, TextAnchor::MiddleCenter);
        rectOf(text).stretch(4.0f);
        text.bold = true;
        text.setColor(Color::fromHex(0xc03030));
        bubbles.bubbles.emplace_back(text);
        back.gameObject().setActive(false);
    }
}

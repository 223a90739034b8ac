// The first-time tutorial cards of the store, the triggers that show them, and what guides the
// player indoors: the minimap giving way to the store, the screen and the notebook.
#include "core/Interactor.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "scenes/FlowUi.h"
#include "scenes/StoreScene.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"
#include "story/DisableMap.h"
#include "story/OnStoreOpened.h"
#include "story/ShowInfo.h"
#include "story/ShowTutorial.h"

#include <string>

using namespace storescene;
using StoreLayout::kDepth;
using StoreLayout::kWidth;

namespace {

// A one-time tutorial card: its holder is switched on at its moment, and the card shows then
// unless the player dismissed it before.
GameObject& tutorialCard(StoreContext& ctx, Transform& root, const char* key, const std::string& title,
                         const std::string& body) {
    GameObject& holder = ctx.world.createObject(std::string(key) + "Holder", &root);
    holder.setActive(false);
    const Vec2 size{420.0f, 180.0f};
    // Under the prompt in the middle of the screen, between the stick and the "Use" button.
    Image& c = flowui::infoCard(holder.transform(), "Card", size, {0.5f, 0.5f},
                                {0.0f, kTutorialCardTop - size.y * 0.5f}, title, body, true);
    ShowTutorial& show = holder.addComponent<ShowTutorial>();
    show.Tutorial = c.gameObject();
    show.TutorialName = key;
    captioned(c.transform(), storepath::kTutorialGotIt, "Got It", {150.0f, 46.0f}, flowui::kHudGo,
              {1.0f, 0.0f}, {-16.0f, 14.0f})
        .onClick.bind(show, "TutorialClicked");
    return holder;
}

// A trigger volume in the world that switches `holder` on the first time the player walks in.
void onFirstVisit(StoreContext& ctx, Transform& parent, const char* name, Vec3 position, Vec3 size,
                  GameObject& holder) {
    GameObject& zone = ctx.world.createObject(name, &parent);
    zone.transform().setPosition(position);
    BoxCollider& volume = zone.addComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = size;
    zone.addComponent<ShowInfo>().infoToShow = holder;
}

} // namespace

void buildStoreTutorials(StoreContext& ctx) {
    World& world = ctx.world;
    ctx.interactor->gameObject().setTag(ShowInfo::kPlayerTag);
    Canvas& canvas = ui::createCanvas(world, storepath::kTutorialCanvas, 12);
    Transform& root = canvas.transform();
    // What belongs to the working store: the story switches it with the rest of it.
    GameObject& guidance = world.createObject("Guidance", ctx.store);
    ctx.guidance = &guidance;

    GameObject& welcome = tutorialCard(ctx, root, "StoreWelcomeTutorial", "Welcome",
                                       "Walk with the stick (or W A S D) and drag to look around. Look at "
                                       "something and press Use to use it.");
    welcome.setActive(true); // right away, the first time
    GameObject& stock = tutorialCard(ctx, root, "StoreStockTutorial", "Stocking Up",
                                     "Order goods on the laptop on the counter. The boxes arrive on the "
                                     "orange mat outside: carry each to a shelf that fits it.");
    onFirstVisit(ctx, guidance.transform(), "StockTutorialZone", {0.0f, 1.0f, 1.2f}, {3.0f, 2.0f, 1.0f},
                 stock);
    GameObject& checkout = tutorialCard(ctx, root, "StoreCheckoutTutorial", "At The Counter",
                                        "Customers line up here. Use the counter, tap each item to scan it, "
                                        "then give the change or type the card amount.");
    // The counter's card comes when the store first opens: the customers are on their way.
    canvas.gameObject().addComponent<OnStoreOpened>().target = checkout;

    // Indoors the minimap gives way to the store itself.
    Canvas& map = buildStoreMinimap(ctx);
    ctx.miniMap = &map.gameObject();
    GameObject& inside = world.createObject("StoreInside", ctx.store);
    inside.transform().setPosition({0.0f, 1.0f, kDepth * 0.5f + 0.2f});
    BoxCollider& volume = inside.addComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {kWidth - 0.4f, 2.0f, kDepth - 0.4f};
    inside.addComponent<DisableMap>().miniMap = map;

    buildStoreScreen(ctx, guidance.transform());
    buildStoreNotebook(ctx, guidance.transform(), root);
}

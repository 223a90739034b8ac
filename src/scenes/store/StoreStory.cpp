// The store's story: the dealer outside who sells the store, his purchase and congratulations
// panels, the cut-scene after buying and the reveal after the cleaning, the player's and the car's
// start places, and the two groups the story switches: the working store and its furniture.
#include "ads/TimeAdHandler.h"
#include "core/GameLayers.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "core/SavedKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/scene/ObjectPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextTexture.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "props/PersonFigure.h"
#include "scenes/PlayHud.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"
#include "stock/Shelf.h"
#include "store/Doors.h"
#include "story/CutScenePath.h"
#include "story/DirtyStore.h"
#include "story/ObjectGroup.h"
#include "story/SaleStore.h"
#include "story/StoreStage.h"

#include <algorithm>
#include <string>

using namespace storescene;

namespace {

// The dealer waits on the pavement left of the entrance, facing the street.
constexpr Vec3 kDealerAt{-1.9f, 0.0f, -2.3f};
const Color kPanelColour{0.07f, 0.1f, 0.14f, 0.94f};

// A man in a suit with a clipboard, standing on his origin and facing +Z: a figure of segments
// posed once, the left arm at his side and the right holding the clipboard before him.
void dealerFigure(World& world, Transform& root) {
    PersonLook look;
    look.name = "Dealer";
    look.height = 1.03f;
    look.build = 1.08f;
    look.skin = Color::fromHex(0xd9a47e);
    look.hair = Color::fromHex(0x4a3426);
    look.hairStyle = HairStyle::Short;
    look.shirt = look.trousers = Color::fromHex(0x2d3142);
    look.shoes = Color::fromHex(0x1b1b1b);
    look.longSleeves = true;
    const PersonRig rig = personfigure::build(world, look, root);
    const Color shirt = Color::fromHex(0xf4f4f0);
    shape(world, PrimitiveType::Box, "Shirt", {0.0f, 0.38f, 0.118f}, {0.12f, 0.2f, 0.02f}, shirt, rig.spine,
          {-8.0f, 0.0f, 0.0f});
    shape(world, PrimitiveType::Box, "Tie", {0.0f, 0.33f, 0.132f}, {0.045f, 0.24f, 0.015f},
          Color::fromHex(0xc0392b), rig.spine, {-8.0f, 0.0f, 0.0f});
    for (float side : {-1.0f, 1.0f})
        shape(world, PrimitiveType::Box, side < 0 ? "LeftLapel" : "RightLapel", {0.075f * side, 0.36f, 0.12f},
              {0.05f, 0.22f, 0.02f}, Color::fromHex(0x252836), rig.spine, {-8.0f, 0.0f, 14.0f * side});
    rig.upperArm[0]->setLocalEulerAngles({4.0f, 0.0f, -5.0f});
    rig.forearm[0]->setLocalEulerAngles({-12.0f, 0.0f, 0.0f});
    rig.upperArm[1]->setLocalEulerAngles({-28.0f, 0.0f, 6.0f});
    rig.forearm[1]->setLocalEulerAngles({-75.0f, 0.0f, 0.0f});
    rig.neck->setLocalEulerAngles({6.0f, 0.0f, 0.0f}); // looking down at his visitor's face
    // Held by its lower edge, tilted up towards his eyes.
    Transform& board = pivot(world, "Clipboard", {-0.08f, -0.06f, 0.02f}, {-15.0f, 0.0f, 0.0f}, rig.hand[1]);
    shape(world, PrimitiveType::Box, "Board", {0.0f, -0.14f, 0.0f}, {0.24f, 0.32f, 0.02f},
          Color::fromHex(0x8d6e4a), &board);
    shape(world, PrimitiveType::Box, "Paper", {0.0f, -0.15f, 0.012f}, {0.2f, 0.26f, 0.006f}, shirt, &board);
}

// The "for sale" board beside him, on a post like the store's own sign.
void forSaleBoard(World& world, Transform& dealer) {
    GameObject& board = props::signBoard(world, "ForSaleSign", {1.1f, 0.7f}, 1.1f, Color::white(),
                                         Color::fromHex(0x6b6b6b), &dealer);
    // The board's face looks along its -Z, the dealer along his +Z: turned round to face as he does.
    board.transform().setLocalPosition({-0.95f, 0.0f, -0.2f});
    board.transform().setLocalEulerAngles({0.0f, 195.0f, 0.0f});
    Transform* face = board.transform().find("Face");
    GameObject& print = props::block(world, "Print", {0.0f, 0.0f, -0.02f}, {1.0f, 0.62f, 0.01f},
                                     Color::white(), face ? face : &board.transform());
    Material& material = print.getComponent<MeshRenderer>()->material();
    material.setMainTexture(printText(world.system<UiSystem>(), 512, 320, Color::fromHex(0xc0392b),
                                      Color::white(), {{"FOR SALE", 0.34f}, {"ASK THE DEALER", 0.14f, false}},
                                      10));
    material.setEmission(Color{0.15f, 0.03f, 0.02f, 1.0f});
}

Label& panelLabel(Transform& panel, const std::string& name, const std::string& text, float size, float y,
                  Vec2 box = {460.0f, 44.0f}) {
    Label& label = ui::createLabel(panel, name, text, size, TextAnchor::MiddleCenter, box);
    label.wrap = true;
    rectOf(label).place({0.5f, 1.0f}, box, {0.0f, y});
    return label;
}

// In the middle of the screen, lifted clear of the welcome card a new game opens with.
Image& centredPanel(Transform& hud, const std::string& name, Vec2 size) {
    Image& panel = ui::createImage(hud, name, kPanelColour, size);
    ui::roundCorners(panel, 18.0f);
    rectOf(panel).place({0.5f, 0.5f}, size, {0.0f, liftClearOfTutorialCard(size.y)});
    rectOf(panel).pivot = Vec2(0.5f);
    return panel;
}

GameObject& purchasePanel(StoreContext& ctx, SaleStore& dealer) {
    Transform& hud = ctx.hud.canvas->transform();
    Image& panel = centredPanel(hud, "PurchasePanel", {560.0f, 300.0f});
    Transform& p = panel.transform();
    Label& title = panelLabel(p, "Title", "Store For Sale", 36.0f, -46.0f);
    title.bold = true;
    title.setColor(Color::fromHex(0xffc21a));
    panelLabel(p, "Text", "Buy this store and make it yours?", 22.0f, -100.0f);
    Label& price = panelLabel(p, "Price", "$" + std::to_string(dealer.storePrice), 40.0f, -150.0f);
    price.bold = true;
    price.setColor(Color::fromHex(0x7fe0a0));
    captioned(p, "PurchaseButton", "Purchase", {200.0f, 56.0f}, Color::fromHex(0x2e9e5b), {0.5f, 0.0f},
              {-115.0f, 40.0f})
        .onClick.bind(dealer, "PurchaseStore");
    captioned(p, "CancelButton", "Cancel", {200.0f, 56.0f}, Color::fromHex(0x7b8794), {0.5f, 0.0f},
              {115.0f, 40.0f})
        .onClick.bind(dealer, "Cancel");
    if (ctx.hud.controls) { // the player stands still while it is open, as at the laptop
        ObjectGroup& holds = panel.gameObject().addComponent<ObjectGroup>();
        holds.membersFollow = false;
        holds.members.emplace_back(*ctx.hud.controls);
    }
    panel.gameObject().setActive(false);
    return panel.gameObject();
}

GameObject& purchaseCongrats(StoreContext& ctx) {
    Image& panel = centredPanel(ctx.hud.canvas->transform(), "PurchaseCongratsPanel", {560.0f, 290.0f});
    Transform& p = panel.transform();
    Label& title = panelLabel(p, "Title", "Congratulations!", 40.0f, -50.0f, {500.0f, 56.0f});
    title.bold = true;
    title.setColor(Color::fromHex(0xffc21a));
    panelLabel(p, "Text", "The store is yours.", 24.0f, -112.0f, {500.0f, 36.0f});
    panelLabel(p, "Hint", "Go in and turn on its lights.", 22.0f, -150.0f, {500.0f, 36.0f});
    Button& ok = captioned(p, "OkButton", "OK", {160.0f, 54.0f}, Color::fromHex(0x3a7bd5), {0.5f, 0.0f},
                           {0.0f, 46.0f});
    Ref<GameObject> self = panel.gameObject();
    ok.onClick.addListener([self] {
        if (GameObject* o = self.get()) o->setActive(false);
    });
    panel.gameObject().setActive(false);
    return panel.gameObject();
}

// The screen the cut-scenes draw over: a fade and a caption strip at the bottom.
struct CutSceneScreen {
    Image* fade = nullptr;
    GameObject* revealFade = nullptr;
    GameObject* captionPanel = nullptr;
    Label* caption = nullptr;
};

CutSceneScreen cutSceneScreen(World& world) {
    Canvas& canvas = ui::createCanvas(world, storepath::kCutSceneCanvas, 95);
    CutSceneScreen s;
    auto black = [&](const char* name) -> Image& {
        Image& image = ui::createImage(canvas.transform(), name, Color{0.0f, 0.0f, 0.0f, 0.0f});
        rectOf(image).stretch();
        image.raycastTarget = false;
        image.gameObject().setActive(false);
        return image;
    };
    s.fade = &black("Fade");
    Image& reveal = black("RevealFade");
    reveal.gameObject().addComponent<ScreenFade>();
    s.revealFade = &reveal.gameObject();
    Image& strip = ui::createImage(canvas.transform(), "Caption", Color{0.0f, 0.0f, 0.0f, 0.6f});
    rectOf(strip).setAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rectOf(strip).pivot = {0.5f, 0.0f};
    rectOf(strip).sizeDelta = {0.0f, 110.0f};
    rectOf(strip).anchoredPosition = {0.0f, 110.0f}; // above the banner advert
    strip.raycastTarget = false;
    Label& line = ui::createLabel(strip.transform(), "Text", "", 34.0f, TextAnchor::MiddleCenter);
    line.bold = true;
    rectOf(line).stretch(12.0f);
    strip.gameObject().setActive(false);
    s.captionPanel = &strip.gameObject();
    s.caption = &line;
    return s;
}

struct Leg {
    Vec3 from, looksAt;
    float seconds;
    const char* caption;
};

// A cut-scene's camera under `parent`, over the player's camera while it plays, built off.
GameObject& cutScene(StoreContext& ctx, const std::string& name, Transform& parent,
                     const CutSceneScreen& screen, std::initializer_list<Leg> legs, Vec3 end, Vec3 endLooksAt,
                     float fadeIn, float fadeOut) {
    GameObject& eye = ctx.world.createObject(name, &parent);
    eye.setActive(false);
    Camera& camera = eye.addComponent<Camera>();
    camera.depth = 10.0f;
    camera.fieldOfView = 55.0f;
    CutScenePath& path = eye.addComponent<CutScenePath>();
    for (const Leg& leg : legs) {
        path.points.push_back(leg.from);
        path.lookAts.push_back(leg.looksAt);
        path.seconds.push_back(leg.seconds);
        path.captions.emplace_back(leg.caption);
    }
    path.points.push_back(end);
    path.lookAts.push_back(endLooksAt);
    path.captionPanel = *screen.captionPanel;
    path.captionText = *screen.caption;
    path.fade = *screen.fade;
    path.fadeInSeconds = fadeIn;
    path.fadeOutSeconds = fadeOut;
    path.hideWhilePlaying.emplace_back(ctx.hud.canvas->gameObject());
    if (ctx.priceTags) path.hideWhilePlaying.emplace_back(ctx.priceTags->gameObject());
    // The minimap and an open tutorial card would sit over the picture and under the caption.
    if (ctx.miniMap) path.hideWhilePlaying.emplace_back(*ctx.miniMap);
    if (GameObject* tutorials = ctx.world.find(storepath::kTutorialCanvas))
        path.hideWhilePlaying.emplace_back(*tutorials);
    return eye;
}

GameObject& group(World& world, const char* name, Transform* parent, std::vector<GameObject*> members) {
    GameObject& o = world.createObject(name, parent);
    ObjectGroup& g = o.addComponent<ObjectGroup>();
    for (GameObject* m : members)
        if (m && std::find_if(g.members.begin(), g.members.end(),
                              [m](const Ref<GameObject>& r) { return r.get() == m; }) == g.members.end())
            g.members.emplace_back(*m);
    return o;
}

} // namespace

void buildStoreStartPlaces(StoreContext& ctx) {
    World& world = ctx.world;
    Transform& places = pivot(world, "StartPlaces", Vec3(0.0f), Vec3(0.0f), ctx.outside);
    // Down the street to the left, the car at the kerb facing the store's way, the player beside it.
    ctx.carStart = &pivot(world, "Car", {-17.0f, 0.0f, -14.8f}, {0.0f, 90.0f, 0.0f}, &places);
    ctx.playerStart = &pivot(world, "Player", {-12.0f, 0.0f, -12.6f}, {0.0f, 45.0f, 0.0f}, &places);
}

void buildStoreStory(StoreContext& ctx) {
    World& world = ctx.world;
    const Prefs& prefs = world.system<Prefs>();
    const StoreStage stage =
        storeStage(prefs.getInt(SavedKeys::StorePurchased, 0), prefs.getInt(SavedKeys::StoreCleaned, 0));

    // The working store and its furniture, switched as a whole; they stay where they are built.
    std::vector<GameObject*> furniture;
    for (Shelf* shelf : world.findAll<Shelf>(true))
        if (Transform* up = shelf->transform().parent()) furniture.push_back(&up->gameObject());
    GameObject& storeModel = group(world, "StoreModel", ctx.store, furniture);
    GameObject& storeSim = group(world, "StoreSim", ctx.store,
                                 {ctx.counter, ctx.laptop, ctx.bin, ctx.sign, world.find("Store/Trolley"),
                                  world.find("Customers"), world.find("Store/Staff"),
                                  world.find("GuidanceArrows"), ctx.guidance});

    const CutSceneScreen screen = cutSceneScreen(world);
    GameObject* hud = &ctx.hud.canvas->gameObject();

    // The dirty store and its reveal.
    GameObject& dirtyObject = world.createObject("DirtyStore", ctx.store);
    dirtyObject.setActive(false); // the dealer shows it once the store is bought
    DirtyStore& dirty = dirtyObject.addComponent<DirtyStore>();
    // From across the street, far enough back to keep the doors and the sign in the picture; in
    // through the doors; then from the front corner, over the shelves to the back of the store.
    dirty.cutScene = cutScene(ctx, "RevealCutScene", dirtyObject.transform(), screen,
                              {{{-1.2f, 2.0f, -9.5f}, {1.0f, 1.2f, -0.5f}, 3.5f, "The store is clean!"},
                               {{0.6f, 2.0f, -5.5f}, {0.9f, 1.2f, -0.5f}, 4.5f, "Stock the shelves..."},
                               {{0.0f, 1.9f, 1.0f}, {0.0f, 0.9f, 5.2f}, 4.5f, "...and open for business."}},
                              {-5.9f, 2.9f, 0.9f}, {3.0f, 0.9f, 5.0f}, 0.0f, 0.0f);
    // On a narrow screen the picture widens rather than losing the sign and the shelves.
    dirty.cutScene->getComponent<CutScenePath>()->minHorizontalFieldOfView = 60.0f;
    dirty.storeSim = storeSim;
    if (ctx.timeAdHandler) {
        ctx.timeAdHandler->storeSim = storeSim;
        dirty.timeAdHandler = *ctx.timeAdHandler;
    }
    if (ctx.miniMap) dirty.mapCanvas = *ctx.miniMap;
    dirty.storeModel = storeModel;
    dirty.dirtyStore = *ctx.dirtyStage;
    dirty.fadeImage = *screen.revealFade;
    dirty.storeCanvas = *hud;
    if (GameObject* arrow = world.find("Store/DirtyStage/LeverArrow")) dirty.leverArrow = *arrow;
    ctx.storeSim = &storeSim;
    // The cleaning's "Well Done!" OK ends the dirty stage.
    if (GameObject* ok = world.find("HUD/CongratsPanel/CloseButton"))
        if (Button* b = ok->getComponent<Button>()) b->onClick.bind(dirty, "StoreCleaned");

    // The dealer.
    GameObject& dealerObject = world.createObject(objectName(storepath::kDealer), ctx.outside);
    dealerObject.setActive(false); // wired first; he decides the stage when created
    dealerObject.transform().setPosition(kDealerAt);
    dealerObject.transform().setEulerAngles({0.0f, 180.0f, 0.0f});
    dealerFigure(world, dealerObject.transform());
    forSaleBoard(world, dealerObject.transform());
    setLayerTree(dealerObject, GameLayers::Interactable);
    BoxCollider& body = dealerObject.addComponent<BoxCollider>();
    body.size = {0.8f, 1.9f, 0.7f};
    body.center = {0.0f, 0.95f, 0.1f};
    SaleStore& dealer = dealerObject.addComponent<SaleStore>();
    const Vec3 front{0.0f, 1.8f, 0.0f};
    dealer.cutScene =
        cutScene(ctx, "PurchaseCutScene", dealerObject.transform(), screen,
                 {{{-6.0f, 1.7f, -6.5f}, kDealerAt + Vec3(0, 1.5f, 0), 2.5f, "The store is yours!"},
                  {{-1.5f, 3.2f, -7.5f}, front, 2.5f, "Go in and turn on the lights."}},
                 {1.5f, 2.4f, -4.5f}, {0.0f, 1.4f, 1.0f}, 0.5f, 0.5f);
    // Over his head, seen from the start down the street: the first thing the player is asked to
    // find. It leaves the picture to the cut-scene, and goes with him once the store is sold.
    GameObject& arrow = buildGuidanceArrow(world, "DealerArrow", kDealerAt + Vec3(0.0f, 2.3f, 0.0f),
                                           &dealerObject.transform());
    arrow.transform().setLocalScale(Vec3(1.8f));
    dealer.cutScene->getComponent<CutScenePath>()->hideWhilePlaying.emplace_back(arrow);
    dealer.doors = *ctx.doors;
    dealer.purchasePanel = purchasePanel(ctx, dealer);
    dealer.congratsPanel = purchaseCongrats(ctx);
    dealer.storeCanvas = *hud;
    if (ctx.miniMap) dealer.mapCanvas = *ctx.miniMap;
    dealer.dirtyStore = dirtyObject;
    dealer.player = ctx.interactor->transform();
    if (ctx.car) dealer.car = *ctx.car;
    dealer.playerStartPos = *ctx.playerStart;
    dealer.carStartPos = *ctx.carStart;

    if (stage == StoreStage::ForSale) {
        // An empty building while it is for sale: nothing to sell from, no sign to open.
        storeSim.setActive(false);
        storeModel.setActive(false);
        if (ctx.hud.prompt) ctx.hud.prompt->SetInstText("Talk To The Dealer.");
    }
    dealerObject.setActive(true);
}

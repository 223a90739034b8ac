// What guides the player in the store, and the store's own adverts: the first-time tutorial
// cards, the minimap (hidden indoors), the screen behind the counter, the notebook on it, the
// coins button with its offer of coins for an advert, and the periodic advert with its countdown.
#include "ads/RewardedAdButton.h"
#include "ads/ShowInterAd.h"
#include "ads/TimeAdHandler.h"
#include "commerce/Coins.h"
#include "commerce/ManageCoins.h"
#include "core/GameLayers.h"
#include "core/IInteractabe.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextTexture.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "scenes/StoreScene.h"
#include "scenes/store/StoreAreas.h"
#include "stock/StoreAccess.h"
#include "store/Doors.h"
#include "story/BookReadingScript.h"
#include "story/DisableMap.h"
#include "story/LCDScreen.h"
#include "story/ShowInfo.h"
#include "story/ShowTutorial.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace storescene;
using StoreLayout::kDepth;
using StoreLayout::kWidth;

// The inset of the minimap: the player at the centre, facing up, and a dot per marked place
// (pinned to the rim when it lies beyond the inset).
class MinimapInset : public Component {
public:
    std::vector<Ref<Image>> dots; // one per marker, in the minimap's order; spare ones hidden
    float radius = 66.0f;         // canvas units from the centre to a dot on the rim

    FIELDS(MinimapInset, dots, radius)

protected:
    void lateUpdate() override {
        const Minimap& map = world().system<Minimap>();
        size_t shown = 0;
        for (const MinimapMarker& marker : map.markers()) {
            const GameObject* place = marker.object.get();
            if (!place || shown >= dots.size()) continue;
            Image* dot = dots[shown++].get();
            if (!dot) continue;
            Vec2 at = map.toMap(place->transform().position());
            const float reach = std::max(std::abs(at.x), std::abs(at.y));
            if (reach > 1.0f) at /= reach;
            dot->gameObject().setActive(true);
            dot->setColor(marker.color);
            dot->gameObject().getComponent<RectTransform>()->anchoredPosition = at * radius;
        }
        for (size_t i = shown; i < dots.size(); ++i)
            if (Image* dot = dots[i].get()) dot->gameObject().setActive(false);
    }
};

// Shows the countdown's pill only while its label has something to say.
class CountdownPill : public Component {
public:
    Ref<Label> label;
    Ref<GameObject> pill;

    FIELDS(CountdownPill, label, pill)

protected:
    void lateUpdate() override {
        const Label* text = label.get();
        GameObject* shape = pill.get();
        if (text && shape && shape->activeSelf() == text->text.empty()) shape->setActive(!text->text.empty());
    }
};

// Keeps a top-anchored HUD element at its resting height, or just under whichever of `obstacles`
// it would otherwise cover (the instruction line takes a row of its own on narrow screens, the
// delivery panel comes and goes).
class KeepClear : public Component {
public:
    std::vector<Ref<RectTransform>> obstacles;
    float restTop = 0.0f; // canvas units from the top when nothing is in the way
    float gap = 8.0f;     // canvas units

    FIELDS(KeepClear, obstacles, restTop, gap)

protected:
    void lateUpdate() override {
        RectTransform* own = gameObject().getComponent<RectTransform>();
        const Canvas* canvas = gameObject().getComponentInParent<Canvas>();
        if (!own || !canvas) return;
        const float scale = canvas->scaleFactor();
        own->anchoredPosition.y = -restTop;
        for (size_t pass = 0; pass <= obstacles.size(); ++pass) {
            const Vec4 mine = own->screenRect();
            bool moved = false;
            for (const Ref<RectTransform>& ref : obstacles) {
                const RectTransform* other = ref.get();
                if (!other || other == own || !other->gameObject().activeInHierarchy()) continue;
                const Vec4 r = other->screenRect();
                const bool across = std::min(mine.x + mine.z, r.x + r.z) - std::max(mine.x, r.x) > 1.0f;
                const bool over = std::min(mine.y + mine.w, r.y + r.w) - std::max(mine.y, r.y) > 1.0f;
                if (!across || !over) continue;
                own->anchoredPosition.y -= (r.y + r.w - mine.y) / scale + gap;
                moved = true;
            }
            if (!moved) break;
        }
    }
};

// The notebook on the counter: using it opens its page, which types itself out.
class Notebook : public IInteractabe {
public:
    std::string promptText = "Read Notebook";
    Ref<GameObject> page;

    void SetPromptText(std::string text) override { promptText = std::move(text); }
    std::string PromptText() const override { return promptText; }
    void Interact(Interactor&) override {
        if (GameObject* p = page.get()) p->setActive(true);
    }
    void SetFocus(Interactor& who) override {
        if (PromptTextUI* prompt = who.promptUI.get()) prompt->ShowText(promptText);
    }
    void RemoveFocus(Interactor& who) override {
        if (PromptTextUI* prompt = who.promptUI.get()) prompt->HideText();
    }
    void Close() {
        if (GameObject* p = page.get()) p->setActive(false);
    }

    FIELDS(Notebook, promptText, page)
    BINDABLE(Notebook, Close)
};

// Switches its target on the first time the store's sign shows open.
class OnStoreOpened : public Component {
public:
    Ref<GameObject> target;

    FIELDS(OnStoreOpened, target)

protected:
    void update() override {
        if (!Store::GetStoreStatus()) return;
        if (GameObject* t = target.get()) t->setActive(true);
        setEnabled(false);
    }
};

namespace {

const Color kCard{0.08f, 0.1f, 0.14f, 1.0f}; // opaque: a newer card hides the one under it
const Color kAccent = Color::fromHex(0xffc21a);
const Color kGo = Color::fromHex(0x2e9e5b);
const Color kMuted = Color::fromHex(0x9fb3c8);

Label& text(Transform& parent, const std::string& name, const std::string& words, float size, Vec2 box,
            Vec2 anchor, Vec2 position, TextAnchor align = TextAnchor::MiddleCenter) {
    Label& l = ui::createLabel(parent, name, words, size, align, box);
    rectOf(l).place(anchor, box, position);
    return l;
}

// A card with a title and a body; the body of a tutorial card types itself out as it appears.
Image& card(Transform& parent, const std::string& name, Vec2 size, Vec2 anchor, Vec2 position,
            const std::string& title, const std::string& body, bool typed) {
    Image& c = ui::createImage(parent, name, kCard, size);
    ui::roundCorners(c, 16.0f);
    rectOf(c).place(anchor, size, position);
    Transform& p = c.transform();
    Label& heading = text(p, "Title", title, 24.0f, {size.x - 40.0f, 36.0f}, {0.5f, 1.0f}, {0.0f, -14.0f},
                          TextAnchor::MiddleLeft);
    heading.bold = true;
    heading.setColor(kAccent);
    Label& words = text(p, "Body", body, typed ? 18.0f : 19.0f, {size.x - 40.0f, size.y - 124.0f},
                        {0.5f, 1.0f}, {0.0f, -54.0f}, TextAnchor::UpperLeft);
    words.lineSpacing = 1.1f;
    if (typed) {
        BookReadingScript& typing = words.gameObject().addComponent<BookReadingScript>();
        typing.waitTime1 = 0.3f;
        typing.waitTime2 = 0.015f;
    }
    return c;
}

// A full-screen dim that takes the pointer, with a card over it.
Image& modal(Transform& parent, const std::string& name, Vec2 size, const std::string& title,
             const std::string& body) {
    Image& dim = ui::createImage(parent, name, Color{0.0f, 0.0f, 0.0f, 0.55f});
    rectOf(dim).stretch();
    card(dim.transform(), "Card", size, {0.5f, 0.5f}, {0.0f, 0.0f}, title, body, false);
    return dim;
}

Transform& cardOf(Image& modalPanel) {
    return *modalPanel.transform().find("Card");
}

// A one-time tutorial card: its holder is switched on at its moment, and the card shows then
// unless the player dismissed it before.
GameObject& tutorialCard(StoreContext& ctx, Transform& root, const char* key, const std::string& title,
                         const std::string& body) {
    GameObject& holder = ctx.world.createObject(std::string(key) + "Holder", &root);
    holder.setActive(false);
    const Vec2 size{420.0f, 180.0f};
    // Under the prompt in the middle of the screen, between the stick and the "Use" button.
    Image& c = card(holder.transform(), "Card", size, {0.5f, 0.5f}, {0.0f, kTutorialCardTop - size.y * 0.5f},
                    title, body, true);
    ShowTutorial& show = holder.addComponent<ShowTutorial>();
    show.Tutorial = c.gameObject();
    show.TutorialName = key;
    captioned(c.transform(), "GotIt", "Got It", {150.0f, 46.0f}, kGo, {1.0f, 0.0f}, {-16.0f, 14.0f})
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

Canvas& buildMinimap(StoreContext& ctx) {
    World& world = ctx.world;
    Canvas& canvas = ui::createCanvas(world, "MiniMapCanvas", 8);
    const float side = 150.0f;
    Image& inset =
        ui::createImage(canvas.transform(), "MiniMap", Color{0.08f, 0.1f, 0.14f, 0.78f}, {side, side});
    ui::roundCorners(inset, 18.0f);
    inset.raycastTarget = false;
    // Above the "Use" button; the day-end panel, when it shows, covers it whole.
    rectOf(inset).place({1.0f, 0.0f}, {side, side}, {-24.0f, 280.0f});
    MinimapInset& drawing = inset.gameObject().addComponent<MinimapInset>();
    drawing.radius = side * 0.5f - 12.0f;
    for (int i = 0; i < 8; ++i) {
        Image& dot =
            ui::createImage(inset.transform(), "Marker" + std::to_string(i), Color::white(), {14.0f, 14.0f});
        ui::roundCorners(dot, 7.0f);
        dot.raycastTarget = false;
        dot.gameObject().setActive(false);
        drawing.dots.push_back(dot);
    }
    Image& you = ui::createImage(inset.transform(), "Player", Color::white(), {12.0f, 12.0f});
    ui::roundCorners(you, 6.0f);
    you.raycastTarget = false;
    Image& facing = ui::createImage(inset.transform(), "Facing", Color::white(), {4.0f, 12.0f});
    facing.raycastTarget = false;
    rectOf(facing).place({0.5f, 0.5f}, {4.0f, 12.0f}, {0.0f, 10.0f});

    Minimap& map = world.system<Minimap>();
    map.viewRadius = 18.0f;
    map.addMarker(ctx.dropOff->parent()->gameObject(), Color::fromHex(0xe07a2c));
    map.addMarker(*ctx.counter, Color::fromHex(0x4fa3e0));
    // The newest marker is the one the player is sent to now: the way in.
    map.addMarker(ctx.doors->gameObject(), Color::fromHex(0x7fe0a0));
    return canvas;
}

// Three slides on a screen on the right wall, beside the counter.
void buildScreen(StoreContext& ctx, Transform& parent) {
    World& world = ctx.world;
    GameObject& screen = props::block(world, "LCDScreen", {kWidth * 0.5f - 0.06f, 2.3f, 3.2f},
                                      {1.9f, 1.1f, 0.06f}, Color::fromHex(0x15181d), &parent);
    screen.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f}); // its face toward the room
    screen.setActive(false);
    LCDScreen& lcd = screen.addComponent<LCDScreen>();
    lcd.minInterval = 4.0f;
    lcd.maxInterval = 8.0f;
    struct Slide {
        const char* name;
        Color ground;
        const char *small, *big;
    };
    const Slide slides[] = {{"Welcome", Color::fromHex(0x2f5d7c), "WELCOME TO", "YOUR STORE"},
                            {"NewStock", Color::fromHex(0x1f8f4e), "FRESH ON THE SHELVES", "NEW STOCK"},
                            {"Thanks", Color::fromHex(0x8e44ad), "THANK YOU FOR", "SHOPPING HERE"}};
    for (const Slide& s : slides) {
        GameObject& face = props::block(world, s.name, {0.0f, 0.0f, -0.55f}, {0.94f, 0.9f, 0.1f},
                                        Color::white(), &screen.transform());
        Material& material = face.getComponent<MeshRenderer>()->material();
        material.setMainTexture(printText(world.system<UiSystem>(), 512, 296, s.ground, Color::white(),
                                          {{s.small, 0.14f}, {s.big, 0.3f}}, 8));
        material.setEmission(Color{s.ground.r * 0.6f, s.ground.g * 0.6f, s.ground.b * 0.6f, 1.0f});
        face.setActive(false);
        lcd.screenObjects.push_back(face);
    }
    screen.setActive(true);
}

void buildNotebook(StoreContext& ctx, Transform& parent, Transform& root) {
    World& world = ctx.world;
    GameObject& book = props::block(world, "Notebook", {5.0f, 1.03f, 2.3f}, {0.24f, 0.04f, 0.32f},
                                    Color::fromHex(0xb0413e), &parent);
    book.transform().setLocalEulerAngles({0.0f, 12.0f, 0.0f});
    BoxCollider& collider = book.addComponent<BoxCollider>();
    collider.size = {1.2f, 3.0f, 1.2f}; // of the block's unit size: a little more than the book
    setLayerTree(book, GameLayers::Interactable);
    Notebook& notebook = book.addComponent<Notebook>();

    Image& page = card(root, "NotebookPage", {620.0f, 400.0f}, {0.5f, 0.5f}, {0.0f, 20.0f},
                       "The Storekeeper's Notebook",
                       "Order boxes on the laptop; they wait on the orange mat outside.\n"
                       "A box goes on a shelf that fits its goods. Bin the empty box.\n"
                       "Set each shelf's price on its tag: a fifth on top sells well.\n"
                       "Open the sign outside, then hold the counter and serve the queue.\n"
                       "Give exact change, or type the card amount on the terminal.",
                       true);
    captioned(page.transform(), "Close", "Close", {150.0f, 46.0f}, Color::fromHex(0x3a7bd5), {1.0f, 0.0f},
              {-16.0f, 14.0f})
        .onClick.bind(notebook, "Close");
    page.gameObject().setActive(false);
    notebook.page = page.gameObject();
}

} // namespace

void buildStoreTutorials(StoreContext& ctx) {
    World& world = ctx.world;
    ctx.interactor->gameObject().setTag(ShowInfo::kPlayerTag);
    Canvas& canvas = ui::createCanvas(world, "TutorialCanvas", 12);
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
    Canvas& map = buildMinimap(ctx);
    ctx.miniMap = &map.gameObject();
    GameObject& inside = world.createObject("StoreInside", ctx.store);
    inside.transform().setPosition({0.0f, 1.0f, kDepth * 0.5f + 0.2f});
    BoxCollider& volume = inside.addComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {kWidth - 0.4f, 2.0f, kDepth - 0.4f};
    inside.addComponent<DisableMap>().miniMap = map;

    buildScreen(ctx, guidance.transform());
    buildNotebook(ctx, guidance.transform(), root);
}

void buildStoreAdPlacements(StoreContext& ctx) {
    World& world = ctx.world;
    Transform& hud = ctx.hud.canvas->transform();

    // The coins button under the balance, and its offer.
    Canvas& offers = ui::createCanvas(world, "AdOfferCanvas", 60);
    Image& watchAd = modal(offers.transform(), "WatchAdPanel", {520.0f, 200.0f}, "Free Coins",
                           "Watch a short advert and get 250 coins.");
    Image& noInternet = modal(offers.transform(), "NoInternetPanel", {520.0f, 200.0f}, "No Advert",
                              "There is no advert to show right now. Try again later.");
    ManageCoins* money = Coins::manageCoins.get();
    if (money) {
        captioned(cardOf(watchAd), "Watch", "Watch Advert", {200.0f, 50.0f}, kGo, {1.0f, 0.0f},
                  {-20.0f, 18.0f})
            .onClick.bind(*money, "showRewardedAd");
        captioned(cardOf(watchAd), "NoThanks", "No Thanks", {160.0f, 50.0f}, Color::fromHex(0x5a6270),
                  {0.0f, 0.0f}, {20.0f, 18.0f})
            .onClick.bind(*money, "NoInternetOk");
        captioned(cardOf(noInternet), "Ok", "OK", {140.0f, 50.0f}, Color::fromHex(0x3a7bd5), {1.0f, 0.0f},
                  {-20.0f, 18.0f})
            .onClick.bind(*money, "NoInternetOk");
        money->watchAd = watchAd.gameObject();
        money->noInternet = noInternet.gameObject();
    }
    watchAd.gameObject().setActive(false);
    noInternet.gameObject().setActive(false);

    GameObject& coinsButtonObject = world.createObject("CoinsButton");
    RewardedAdButton& coinsButton = coinsButtonObject.addComponent<RewardedAdButton>();
    coinsButton.coinsText = *ctx.hud.coinsText;
    coinsButton.watchAd = watchAd.gameObject();
    Button& freeCoins = captioned(hud, "FreeCoins", "+250 Free Coins", {200.0f, 44.0f},
                                  Color::fromHex(0xe08a1e), {1.0f, 1.0f}, {-24.0f, -88.0f});
    freeCoins.onClick.bind(coinsButton, "WatchAdConfirm");
    // Under the balance; under the instruction line too where that takes a row of its own.
    Transform* linePanel = hud.find("PromptUI/InstructionPanel");
    RectTransform* line = linePanel ? linePanel->gameObject().getComponent<RectTransform>() : nullptr;
    KeepClear& coinsClear = freeCoins.gameObject().addComponent<KeepClear>();
    coinsClear.restTop = 88.0f;
    if (line) coinsClear.obstacles.emplace_back(*line);

    // The loading panel in front of every interstitial of the store.
    Canvas& cover = ui::createCanvas(world, "LoadingAdCanvas", 95);
    Image& panel = ui::createImage(cover.transform(), "LoadingAdPanel", Color{0.04f, 0.05f, 0.07f, 0.9f});
    rectOf(panel).stretch();
    Transform& p = panel.transform();
    GameObject& loadingAd = world.createObject("LoadingAd", &p);
    loadingAd.addComponent<RectTransform>().stretch();
    Label& advert = text(loadingAd.transform(), "Text", "Advert Coming Up", 36.0f, {700.0f, 56.0f},
                         {0.5f, 0.5f}, {0.0f, 24.0f});
    advert.bold = true;
    text(loadingAd.transform(), "Thanks", "Thank you for keeping the store open!", 22.0f, {700.0f, 40.0f},
         {0.5f, 0.5f}, {0.0f, -28.0f})
        .setColor(kMuted);
    Label& offline = text(p, "Loading", "Loading...", 30.0f, {500.0f, 50.0f}, {0.5f, 0.5f}, {0.0f, 0.0f});
    offline.gameObject().setActive(false);
    panel.gameObject().setActive(false);
    ShowInterAd& interAd = world.createObject("InterAd").addComponent<ShowInterAd>();
    interAd.loadingAdPanel = panel.gameObject();
    interAd.loadingAd = loadingAd;
    interAd.loading = offline.gameObject();

    // The periodic advert over the working store, announced under the instruction line.
    GameObject& countdown = world.createObject("AdCountdown", &hud);
    countdown.addComponent<RectTransform>().place({0.5f, 1.0f}, {200.0f, 40.0f}, {0.0f, -118.0f});
    KeepClear& countdownClear = countdown.addComponent<KeepClear>();
    countdownClear.restTop = 118.0f;
    countdownClear.gap = 10.0f;
    if (line) countdownClear.obstacles.emplace_back(*line);
    countdownClear.obstacles.emplace_back(rectOf(freeCoins));
    if (Transform* delivery = hud.find("DeliveryPanel"))
        countdownClear.obstacles.emplace_back(*delivery->gameObject().getComponent<RectTransform>());
    Image& pill =
        ui::createImage(countdown.transform(), "Pill", Color{0.75f, 0.16f, 0.12f, 0.9f}, {200.0f, 40.0f});
    ui::roundCorners(pill, 20.0f);
    pill.raycastTarget = false;
    rectOf(pill).stretch();
    Label& count = ui::createLabel(pill.transform(), "AdCountText", "", 22.0f, TextAnchor::MiddleCenter);
    count.bold = true;
    rectOf(count).stretch();
    CountdownPill& shows = countdown.addComponent<CountdownPill>();
    shows.label = count;
    shows.pill = pill.gameObject();
    pill.gameObject().setActive(false);

    GameObject& handlerObject = world.createObject("TimeAdHandler");
    handlerObject.setActive(false);
    TimeAdHandler& handler = handlerObject.addComponent<TimeAdHandler>();
    handler.CountText = count;
    handler.storeSim = ctx.store->gameObject(); // the story narrows it to the working store
    handlerObject.setActive(true);
    ctx.timeAdHandler = &handler;
}

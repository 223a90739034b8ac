// How the store's HUD pieces share the screen at every shape, landscape and portrait: at the
// counter nothing overlaps and the advert banner sits where no panel is. The change panel reflows
// for a narrow screen (coins and notes in rows of their own); while a payment panel is up, what
// would lie under it gives way (the way out of the counter, the "Use" button, the tutorial card,
// the minimap, the day's end); the day-end panel stands in the top right under the balance, and
// the minimap and the tutorial card give way to it.
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/services/ServicePanels.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"
#include "uifx/AboveBanner.h"
#include "uifx/Arrow3D.h"
#include "uifx/BesideOrBelow.h"
#include "uifx/ClearOfPanels.h"
#include "uifx/GiveWay.h"
#include "uifx/KeepClear.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Lays the change panel out for the canvas's width: one row of coins over one of notes with the
// buttons at the right end where it is wide enough, else a narrower, taller panel with the
// buttons on a row of their own; the change screen stands just above it.
class ChangePanelLayout : public Component {
public:
    Ref<RectTransform> panel;
    Ref<RectTransform> screen; // the change screen, above the panel's right end
    Ref<RectTransform> card;   // the card machine: lower on a narrow screen, clear of the bill
    float gap = 16.0f;         // canvas units

    FIELDS(ChangePanelLayout, panel, screen, card, gap)

protected:
    void lateUpdate() override {
        RectTransform* p = panel.get();
        const Canvas* canvas = p ? p->gameObject().getComponentInParent<Canvas>() : nullptr;
        if (!p || !canvas) return;
        const float width = canvas->canvasRect().size.x;
        const bool narrow = width < kWide + 2.0f * 12.0f;
        if (narrow != narrow_ || width_ < 0.0f) arrange(*p, narrow, width);
        if (RectTransform* s = screen.get())
            s->anchoredPosition.y = p->anchoredPosition.y + p->sizeDelta.y + gap;
    }

private:
    static constexpr float kWide = 1160.0f;
    void arrange(RectTransform& p, bool narrow, float width) {
        narrow_ = narrow;
        width_ = width;
        p.sizeDelta = narrow ? Vec2(std::min(width - 24.0f, 700.0f), 360.0f) : Vec2(kWide, 250.0f);
        if (RectTransform* c = card.get()) c->anchoredPosition.y = narrow ? -120.0f : -20.0f;
        // Notes: a row of their own under the coins, lower on the taller panel.
        for (const char* note : {"Note5", "Note10", "Note20", "Note50"})
            if (Transform* n = p.transform().find(note))
                if (RectTransform* r = n->gameObject().getComponent<RectTransform>())
                    r->anchoredPosition.y = narrow ? -176.0f : -150.0f;
    }
    bool narrow_ = false;
    float width_ = -1.0f;
};

// Narrows the tutorial cards on a narrow screen so they keep clear of the corner pieces (the
// minimap on the right, the pause button on the left), and lets their words take more rows. On a
// short screen a card stands higher, its foot clear of the on-screen controls under it (the
// stick, lifted over an advert banner, and the "Use" and "Clean" buttons), but no higher than
// just under the prompt below the reticle.
class FitCards : public Component {
public:
    std::vector<Ref<RectTransform>> cards;
    std::vector<Ref<RectTransform>> under; // the controls at the screen's foot, shown ones only
    Ref<RectTransform> prompt;             // the prompt under the reticle, above the cards
    float sideRoom = 182.0f;               // canvas units kept free at each side
    float minWidth = 260.0f, maxWidth = 420.0f;
    float gap = 1.0f; // canvas units over the controls and under the prompt

    FIELDS(FitCards, cards, under, prompt, sideRoom, minWidth, maxWidth, gap)

protected:
    void lateUpdate() override {
        const Canvas* canvas = gameObject().getComponentInParent<Canvas>();
        if (!canvas) return;
        const float width = std::clamp(canvas->canvasRect().size.x - 2.0f * sideRoom, minWidth, maxWidth);
        for (const Ref<RectTransform>& ref : cards)
            if (RectTransform* card = ref.get()) {
                if (width != width_) fit(*card, width);
                card->anchoredPosition.y = storescene::kTutorialCardTop - card->sizeDelta.y * 0.5f;
                clearOfControls(*card, canvas->scaleFactor());
            }
        width_ = width;
    }

private:
    void fit(RectTransform& card, float width) const {
        const float grow = (maxWidth - width) * 0.45f; // rows more for the words
        card.sizeDelta = Vec2(width, 180.0f + grow);
        for (const char* part : {"Title", "Body"})
            if (Transform* t = card.transform().find(part))
                if (RectTransform* r = t->gameObject().getComponent<RectTransform>()) {
                    r->sizeDelta.x = width - 40.0f;
                    if (std::string(part) == "Body") r->sizeDelta.y = 56.0f + grow;
                }
    }
    void clearOfControls(RectTransform& card, float scale) const {
        const Vec4 mine = card.screenRect(); // pixels, y down
        float lift = 0.0f;                   // pixels
        for (const Ref<RectTransform>& ref : under) {
            const RectTransform* control = ref.get();
            if (!control || !control->gameObject().activeInHierarchy()) continue;
            const Vec4 r = control->screenRect();
            if (std::min(mine.x + mine.z, r.x + r.z) - std::max(mine.x, r.x) <= 1.0f) continue;
            lift = std::max(lift, mine.y + mine.w + gap * scale - r.y);
        }
        if (lift <= 0.0f) return;
        if (const RectTransform* above = prompt.get()) {
            const Vec4 r = above->screenRect();
            lift = std::min(lift, std::max(0.0f, mine.y - (r.y + r.w) - gap * scale));
        }
        card.anchoredPosition.y += lift / scale;
    }
    float width_ = -1.0f;
};

RectTransform* rectAt(World& world, const std::string& path) {
    GameObject* o = world.find(path);
    return o ? o->getComponent<RectTransform>() : nullptr;
}

} // namespace

void buildStoreHudLayout(StoreContext& ctx) {
    World& world = ctx.world;
    GameObject& holder = world.createObject("HudLayout");
    GameObject* change = world.find(storepath::kChangePanel);
    GameObject* card = world.find(storepath::kCardPanel);
    GameObject* dayEnd = world.find(storepath::kDayEndPanel);
    RectTransform* line = rectAt(world, "HUD/PromptUI/InstructionPanel");

    if (RectTransform* panel = change ? change->getComponent<RectTransform>() : nullptr) {
        ChangePanelLayout& layout = holder.addComponent<ChangePanelLayout>();
        layout.panel = *panel;
        if (RectTransform* screen = rectAt(world, storepath::kChangeScreen)) layout.screen = *screen;
        if (RectTransform* machine = rectAt(world, storepath::kCardPanel)) layout.card = *machine;
        change->addComponent<AboveBanner>().restBottom = 16.0f;
    }
    for (const char* bottom :
         {"HUD/CounterControls/LeaveCounter", "HUD/Controls/Joystick", "HUD/Controls/PauseButton"})
        if (RectTransform* r = rectAt(world, bottom))
            r->gameObject().addComponent<AboveBanner>().restBottom = r->anchoredPosition.y;

    // A guidance arrow behind the see-through instruction line would seem to run through its words.
    if (line)
        for (Arrow3D* arrow : world.findAll<Arrow3D>(true))
            arrow->gameObject().addComponent<ClearOfPanels>().panels.emplace_back(*line);

    // The delivery countdown and the bill under the clock and the rating, under the instruction
    // line where that takes a row of its own, the bill under the countdown.
    RectTransform* delivery = rectAt(world, "HUD/DeliveryPanel");
    if (delivery) {
        KeepClear& clear = delivery->gameObject().addComponent<KeepClear>();
        clear.restTop = -delivery->anchoredPosition.y;
        if (line) clear.obstacles.emplace_back(*line);
        if (RectTransform* rating = rectAt(world, "HUD/RatingPanel")) clear.obstacles.emplace_back(*rating);
    }
    if (RectTransform* bill = rectAt(world, storepath::kBillPanel)) {
        KeepClear& clear = bill->gameObject().addComponent<KeepClear>();
        clear.restTop = -bill->anchoredPosition.y;
        if (line) clear.obstacles.emplace_back(*line);
        if (RectTransform* rating = rectAt(world, "HUD/RatingPanel")) clear.obstacles.emplace_back(*rating);
        if (delivery) clear.obstacles.emplace_back(*delivery);
    }
    if (GameObject* tutorials = world.find(storepath::kTutorialCanvas)) {
        FitCards& fit = tutorials->addComponent<FitCards>();
        for (const char* holder :
             {"StoreWelcomeTutorialHolder", "StoreStockTutorialHolder", "StoreCheckoutTutorialHolder"})
            if (Transform* card = tutorials->transform().find(std::string(holder) + "/Card"))
                fit.cards.emplace_back(*card->gameObject().getComponent<RectTransform>());
        for (const char* control : {"HUD/Controls/Joystick", "HUD/InteractButton", "HUD/CleanButton"})
            if (RectTransform* r = rectAt(world, control)) fit.under.emplace_back(*r);
        if (RectTransform* r = rectAt(world, "HUD/PromptUI/PromptPanel")) fit.prompt = *r;
    }
    // The day's end in the top right, under the balance and the coins button.
    if (RectTransform* panel = dayEnd ? dayEnd->getComponent<RectTransform>() : nullptr) {
        panel->place({1.0f, 1.0f}, panel->sizeDelta, {-24.0f, -140.0f});
        KeepClear& clear = dayEnd->addComponent<KeepClear>();
        clear.restTop = 140.0f;
        clear.gap = 10.0f;
        for (const char* above :
             {"HUD/PromptUI/InstructionPanel", "HUD/CoinsPanel", "HUD/FreeCoins", "HUD/DeliveryPanel"})
            if (RectTransform* r = rectAt(world, above)) clear.obstacles.emplace_back(*r);
        // Its week chart beside it while that leaves the left column (the countdown, the bill)
        // clear, else under it.
        if (Transform* chart = dayEnd->transform().find("WeekChart"))
            if (BesideOrBelow* place = chart->gameObject().getComponent<BesideOrBelow>())
                for (const char* left : {"HUD/DeliveryPanel", storepath::kBillPanel})
                    if (RectTransform* r = rectAt(world, left)) place->obstacles.emplace_back(*r);
    }

    GiveWay& paying = holder.addComponent<GiveWay>();
    for (GameObject* panel : {change, card})
        if (panel) paying.when.emplace_back(*panel);
    for (const char* path : {"HUD/CounterControls/LeaveCounter", storepath::kTutorialCanvas,
                             storepath::kMiniMapCanvas, storepath::kDayEndPanel, "HUD/RatingPanel"})
        if (GameObject* o = world.find(path)) paying.targets.emplace_back(*o);
    if (ctx.hud.interactButton) paying.targets.emplace_back(*ctx.hud.interactButton);
    // The laptop and the price panel are the player's whole business while they are up: what they
    // would cover steps aside rather than show through them or round their edges (the welcome card
    // not yet put away, the minimap, the controls). The instruction line stays.
    GiveWay& choosing = world.createObject("ChoosingLayout").addComponent<GiveWay>();
    for (const char* path : {storepath::kShopPanel, storepath::kPricePanel})
        if (GameObject* o = world.find(path)) choosing.when.emplace_back(*o);
    for (const char* path :
         {"HUD/Controls/Joystick", "HUD/Controls/PauseButton", "HUD/DeliveryPanel", "HUD/FreeCoins",
          "HUD/RatingPanel", "HUD/StoreLevelPanel", storepath::kTutorialCanvas, storepath::kMiniMapCanvas})
        if (GameObject* o = world.find(path)) choosing.targets.emplace_back(*o);
    if (ctx.hud.interactButton) choosing.targets.emplace_back(*ctx.hud.interactButton);
    if (dayEnd) {
        GiveWay& closing = world.createObject("DayEndLayout").addComponent<GiveWay>();
        closing.when.emplace_back(*dayEnd);
        if (ctx.miniMap) closing.targets.emplace_back(*ctx.miniMap);
        if (GameObject* tutorials = world.find(storepath::kTutorialCanvas))
            closing.targets.emplace_back(*tutorials);
    }
}

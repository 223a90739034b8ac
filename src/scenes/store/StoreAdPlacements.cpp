// The store's adverts: the coins button under the balance with its offer of coins for an advert,
// the loading panel in front of every interstitial, and the periodic advert with its countdown.
#include "ads/RewardedAdButton.h"
#include "ads/ShowInterAd.h"
#include "ads/TimeAdHandler.h"
#include "commerce/CoinsDesk.h"
#include "commerce/ManageCoins.h"
#include "core/Interactor.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/scene/ObjectPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenes/FlowUi.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"
#include "stock/StoreAccess.h"
#include "uifx/CountdownPill.h"
#include "uifx/KeepClear.h"
#include "vehicle/Enter.h"

using namespace storescene;

namespace {

constexpr const char* kThanksOpen = "Thank you for keeping the store open!";
constexpr const char* kThanksClosed = "Thank you for playing!";

// The words under "Advert Coming Up" say nothing untrue: the thanks for an open store only while
// it is open.
class AdvertThanks : public Component {
public:
    Ref<Label> thanks;
    FIELDS(AdvertThanks, thanks)

protected:
    void onEnable() override {
        if (Label* l = thanks.get()) l->text = Store::GetStoreStatus() ? kThanksOpen : kThanksClosed;
    }
};

} // namespace

void buildStoreAdPlacements(StoreContext& ctx) {
    World& world = ctx.world;
    Transform& hud = ctx.hud.canvas->transform();

    // The coins button under the balance, and its offer.
    Canvas& offers = ui::createCanvas(world, storepath::kAdOfferCanvas, 60);
    Image& watchAd = flowui::infoModal(offers.transform(), "WatchAdPanel", {520.0f, 200.0f}, "Free Coins",
                                       "Watch a short advert and get 250 coins.");
    Image& noInternet =
        flowui::infoModal(offers.transform(), "NoInternetPanel", {520.0f, 200.0f}, "No Advert",
                          "There is no advert to show right now. Try again later.");
    ManageCoins* money = world.system<CoinsDesk>().manager.get();
    if (money) {
        Transform& watchCard = flowui::cardOf(watchAd.gameObject());
        captioned(watchCard, "Watch", "Watch Advert", {200.0f, 50.0f}, flowui::kHudGo, {1.0f, 0.0f},
                  {-20.0f, 18.0f})
            .onClick.bind(*money, "showRewardedAd");
        captioned(watchCard, "NoThanks", "No Thanks", {160.0f, 50.0f}, Color::fromHex(0x5a6270), {0.0f, 0.0f},
                  {20.0f, 18.0f})
            .onClick.bind(*money, "NoInternetOk");
        captioned(flowui::cardOf(noInternet.gameObject()), "Ok", "OK", {140.0f, 50.0f}, flowui::kBlue,
                  {1.0f, 0.0f}, {-20.0f, 18.0f})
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
    Canvas& cover = ui::createCanvas(world, storepath::kLoadingAdCanvas, 95);
    Image& panel = ui::createImage(cover.transform(), objectName(storepath::kLoadingAdPanel),
                                   Color{0.04f, 0.05f, 0.07f, 0.9f});
    rectOf(panel).stretch();
    Transform& p = panel.transform();
    GameObject& loadingAd = world.createObject("LoadingAd", &p);
    loadingAd.addComponent<RectTransform>().stretch();
    Label& advert = flowui::label(loadingAd.transform(), "Text", "Advert Coming Up", 36.0f, {700.0f, 56.0f},
                                  {0.5f, 0.5f}, {0.0f, 24.0f});
    advert.bold = true;
    Label& thanks = flowui::label(loadingAd.transform(), "Thanks", kThanksOpen, 22.0f, {700.0f, 40.0f},
                                  {0.5f, 0.5f}, {0.0f, -28.0f});
    thanks.setColor(flowui::kMuted);
    loadingAd.addComponent<AdvertThanks>().thanks = thanks;
    Label& offline =
        flowui::label(p, "Loading", "Loading...", 30.0f, {500.0f, 50.0f}, {0.5f, 0.5f}, {0.0f, 0.0f});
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
    if (ctx.car)
        if (const Enter* car = ctx.car->gameObject().getComponent<Enter>())
            handler.drivingControls = car->driveControls;
    handlerObject.setActive(true);
    ctx.timeAdHandler = &handler;
}

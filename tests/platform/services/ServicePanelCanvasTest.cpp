#include "platform/services/ServicePanelCanvas.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/services/simulated/ConsentService.h"
#include "platform/services/simulated/PrimaryAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The panels drawn with the UI toolkit and tapped through the real pointer routing.
struct DrawnPanels : ::testing::Test {
    World world{World::Config{0.1f, 1}};
    Input& input = world.system<Input>();
    ServicePanels& panels = world.system<ServicePanels>();

    // The view is installed before a test opens its first panel, and ServicePanels takes ownership
    // of it.
    void SetUp() override { panels.setView(std::make_unique<ServicePanelCanvas>(world, panels)); }

    // A failed ASSERT here returns from this helper only, so the calling test goes on with its own
    // checks.
    void tap(const char* path) {
        GameObject* target = world.find(path);
        ASSERT_NE(target, nullptr) << path;
        const Vec4 r = target->getComponent<RectTransform>()->screenRect();
        // The rectangle holds x, y, width and height, so this is its centre: x 100 with width 200
        // gives 200.
        const Vec2 p(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
        input.injectPointerButton(p, true);
        // Press and release are put in separate frames, so a tap advances the world by two frames.
        world.step();
        input.injectPointerButton(p, false);
        world.step();
    }
};

TEST_F(DrawnPanels, aRewardedAdIsClosedByTappingItsCloseControlOverTheGame) {
    int gameClicks = 0;
    Canvas& game = ui::createCanvas(world, "Game");
    Button& underneath = ui::createButton(game.transform(), "Play", "Play", Vec2(1280.0f, 720.0f));
    underneath.onClick.addListener([&] { ++gameClicks; });

    PrimaryAdNetwork& ads = world.system<PrimaryAdNetwork>();
    std::shared_ptr<RewardedAd> ad;
    ads.loadRewarded("unit", AdRequest{}, [&](auto loaded, auto) { ad = loaded; });
    world.step(10);
    ASSERT_TRUE(ad);
    int rewards = 0;
    ad->show([&](const Reward&) { ++rewards; });
    world.step();

    GameObject* title = world.find("AdOverlay/Window/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getComponent<Label>()->text, "Advertisement");
    EXPECT_EQ(world.find("AdOverlay/Window/Text")->getComponent<Label>()->text, "Reward in 5 s");
    EXPECT_FALSE(world.find("AdOverlay/Window/Close")->getComponent<Button>()->interactable);
    const Label& caption = *world.find("AdOverlay/Window/Close/Text")->getComponent<Label>();
    EXPECT_LT(caption.alpha(), 0.5f) << "a Close that cannot be pressed yet does not look pressable";

    tap("AdOverlay/Window/Close");
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(ads.adShowing());
    world.step(50);
    EXPECT_TRUE(world.find("AdOverlay/Window/Close")->getComponent<Button>()->interactable);
    EXPECT_FLOAT_EQ(caption.alpha(), 1.0f);
    tap("AdOverlay/Window/Close");
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(ads.adShowing());
    EXPECT_EQ(world.find("AdOverlay"), nullptr);
    EXPECT_EQ(gameClicks, 0) << "the overlay takes every tap while it is up";
}

TEST_F(DrawnPanels, theConsentFormIsAnsweredWithItsButtons) {
    ConsentService& consent = world.system<ConsentService>();
    consent.setBehaviour(ConsentBehaviour::Required);
    bool done = false;
    consent.update({}, [&](std::optional<FormError>) {
        // Set only if the form was answered without an error, so a failed load of the form would
        // leave it false.
        consent.loadAndShowConsentFormIfRequired([&](std::optional<FormError> e) { done = !e; });
    });
    world.step(5);
    ASSERT_NE(world.find("ConsentForm/Window/Accept"), nullptr);
    ASSERT_NE(world.find("ConsentForm/Window/Refuse"), nullptr);
    tap("ConsentForm/Window/Accept");
    EXPECT_TRUE(done);
    EXPECT_TRUE(consent.canRequestAds());
    EXPECT_EQ(world.find("ConsentForm"), nullptr);
}

TEST_F(DrawnPanels, aBannerSitsAtItsPositionWithItsSize) {
    PrimaryAdNetwork& ads = world.system<PrimaryAdNetwork>();
    auto banner = ads.createBannerView("unit", AdSize::banner(), AdPosition::Bottom);
    banner->loadAd(AdRequest{});
    world.step(10);
    ASSERT_TRUE(banner->isVisible());
    const ServicePanel* panel = panels.top(PanelKind::Banner);
    // The canvas name is derived from the panel instead of being written out here. The "Learn
    // more" child is measured because it covers the whole banner.
    GameObject* drawn = world.find(ServicePanelCanvas::canvasName(*panel) + "/Learn more");
    ASSERT_NE(drawn, nullptr);
    const Vec4 r = drawn->getComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(r.z, 320.0f, 0.5f);
    EXPECT_NEAR(r.w, 50.0f, 0.5f);
    // y grows downwards: a banner 50 high must start at 670 to end at 720. Centred on 640, its
    // width of 320 runs from 480 to 800.
    EXPECT_NEAR(r.y + r.w, 720.0f, 0.5f) << "on the bottom edge";
    EXPECT_NEAR(r.x + r.z * 0.5f, 640.0f, 0.5f);
}

} // namespace

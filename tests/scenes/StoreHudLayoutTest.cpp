// No two HUD pieces of the store that can show together cover one another, at 1280 x 720,
// 720 x 1280, 1920 x 1080 and a narrow 480 x 720, and at the smallest and the largest UI scale at
// 1280 x 720, 1920 x 1080 and 480 x 720, with the advert banner along the foot: walking about,
// setting a price, at the laptop, at the counter with the change panel, with the card machine, and
// at the day's end with the counter held, with a delivery on its way and without.
#include "SceneOpening.h"
#include "WorkingStore.h"
#include "commerce/OnlineStoreManager.h"
#include "core/Interactor.h"
#include "core/SavedKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Screen.h"
#include "platform/TempDir.h"
#include "platform/World.h"
#include "platform/services/ServicePanels.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/store/StorePaths.h"
#include "stock/ShelfPrice.h"
#include "stock/UIManager.h"
#include "store/CheckOutCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every HUD piece of the store; a moment's notice (the red strip) comes and goes over them.
const char* kPieces[] = {
    "HUD/ClockPanel",
    "HUD/RatingPanel",
    "HUD/PromptUI/InstructionPanel",
    "HUD/PromptUI/PromptPanel",
    "HUD/CoinsPanel",
    "HUD/FreeCoins",
    "HUD/StoreLevelPanel",
    "HUD/DeliveryPanel",
    "HUD/Controls/PauseButton",
    "HUD/Controls/Joystick",
    "HUD/InteractButton",
    "HUD/CleanButton",
    "MiniMapCanvas/MiniMap",
    "TutorialCanvas/StoreWelcomeTutorialHolder/Card",
    "TutorialCanvas/StoreCheckoutTutorialHolder/Card",
    storepath::kBillPanel,
    "HUD/CounterControls/LeaveCounter",
    "PaymentCanvas/ChangePanel",
    "PaymentCanvas/ChangeScreen",
    "PaymentCanvas/CardPanel",
    "HUD/DayEndPanel",
    "HUD/DayEndPanel/WeekChart",
    storepath::kPricePanel,
    storepath::kShopPanel,
};
constexpr float kBannerWidth = 320.0f, kBannerHeight = 50.0f; // canvas units, bottom centre

struct Hud {
    World world{World::Config{1.0f / 60.0f, 1}};
    TempDir dir;

    Hud(int width, int height, float uiScale) {
        Screen& screen = world.system<Screen>();
        screen.width = width;
        screen.height = height;
        world.system<Prefs>().open(dir.path());
        world.system<Prefs>().setFloat(SavedKeys::UiScale, uiScale);
        seedWorkingStore(world);
        openGameScene(world, "Store");
        ServicePanel banner;
        banner.kind = PanelKind::Banner;
        banner.position = 1;
        banner.width = int(kBannerWidth);
        banner.height = int(kBannerHeight);
        world.system<ServicePanels>().open(banner);
        // The longest line the guidance shows, and a delivery on its way.
        world.find("HUD/PromptUI/InstructionPanel/InstructionText")->getComponent<Label>()->text =
            "Items Are Deliverd Outside Store, Pick And Place Items On Shelf.";
        show("HUD/DeliveryPanel", true);
        world.step(3);
    }
    void show(const std::string& path, bool shown) {
        GameObject* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        o->setActive(shown);
    }
    // Where a piece shows, in pixels, or nothing when it is out of sight.
    bool rectOf(const std::string& path, Vec4& out) {
        GameObject* o = world.find(path);
        if (!o || !o->activeInHierarchy()) return false;
        const Canvas* canvas = o->getComponentInParent<Canvas>();
        if (canvas && !canvas->enabled()) return false;
        if (o->transform().lossyScale().x < 1e-3f) return false;
        out = o->getComponent<RectTransform>()->screenRect();
        return out.z > 1.0f && out.w > 1.0f;
    }
    Vec4 banner() {
        const float scale = world.find("HUD")->getComponent<Canvas>()->scaleFactor();
        const Screen& screen = world.system<Screen>();
        return {screen.width * 0.5f - kBannerWidth * scale * 0.5f, screen.height - kBannerHeight * scale,
                kBannerWidth * scale, kBannerHeight * scale};
    }
    void expectNothingOverlaps(const std::string& moment) {
        world.step(3);
        std::vector<std::pair<std::string, Vec4>> shown{{"the banner", banner()}};
        for (const char* path : kPieces)
            if (Vec4 r; rectOf(path, r)) shown.emplace_back(path, r);
        const Screen& screen = world.system<Screen>();
        for (size_t i = 0; i < shown.size(); ++i) {
            const Vec4 a = shown[i].second;
            EXPECT_TRUE(a.x >= -1.0f && a.y >= -1.0f && a.x + a.z <= screen.width + 1.0f &&
                        a.y + a.w <= screen.height + 1.0f)
                << moment << ": " << shown[i].first << " is off the screen";
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const Vec4 b = shown[j].second;
                const bool over = std::min(a.x + a.z, b.x + b.z) - std::max(a.x, b.x) > 1.0f &&
                                  std::min(a.y + a.w, b.y + b.w) - std::max(a.y, b.y) > 1.0f;
                EXPECT_FALSE(over) << moment << ": " << shown[i].first << " on " << shown[j].first << " ("
                                   << a.x << "," << a.y << " " << a.z << "x" << a.w << " and " << b.x << ","
                                   << b.y << " " << b.z << "x" << b.w << ")";
            }
        }
    }
};

struct Size {
    int width, height;
    float uiScale = 1.0f;
};
void PrintTo(const Size& s, std::ostream* os) {
    *os << s.width << "x" << s.height << " at " << s.uiScale;
}

class StoreHudLayout : public ::testing::TestWithParam<Size> {};

TEST_P(StoreHudLayout, noTwoPiecesThatShowTogetherCoverEachOther) {
    Hud h(GetParam().width, GetParam().height, GetParam().uiScale);
    h.show("HUD/InteractButton", true);
    h.show("HUD/PromptUI/PromptPanel", true); // looking at something to use
    h.expectNothingOverlaps("walking");
    h.show("HUD/CleanButton", true);
    h.expectNothingOverlaps("sweeping");
    h.show("HUD/CleanButton", false);
    h.show("HUD/PromptUI/PromptPanel", false);
    // Opened as a player opens them, the welcome card not yet put away.
    Interactor& player = *h.world.findFirst<Interactor>();
    h.world.find("Store/Island/ClothesShelf/PriceTag")->getComponent<ShelfPrice>()->Interact(player);
    h.expectNothingOverlaps("setting a price");
    h.world.findFirst<UIManager>()->SetPrice();
    h.world.find(storepath::kLaptop)->getComponent<OnlineStoreManager>()->Interact(player);
    h.expectNothingOverlaps("at the laptop");
    h.world.findFirst<OnlineStoreManager>()->Close();
    h.world.step(3);

    CheckOutCounter& counter = *h.world.findFirst<CheckOutCounter>();
    counter.HoldCounter(*h.world.findFirst<Interactor>());
    h.world.step(3);
    // The newest tutorial card covers the one before it, by design: the counter's is the one up.
    h.show("TutorialCanvas/StoreWelcomeTutorialHolder", false);
    h.show("TutorialCanvas/StoreCheckoutTutorialHolder", true);
    h.show(storepath::kChangePanel, true);
    h.show(storepath::kChangeScreen, true);
    h.expectNothingOverlaps("giving change");
    h.show(storepath::kChangePanel, false);
    h.show(storepath::kChangeScreen, false);
    h.show(storepath::kCardPanel, true);
    h.expectNothingOverlaps("paying by card");
    h.show(storepath::kDayEndPanel, true);
    h.expectNothingOverlaps("paying by card at the day's end");
    h.show(storepath::kCardPanel, false);
    h.show("HUD/InteractButton", true);
    h.expectNothingOverlaps("the day's end at the counter");
    h.show("HUD/DeliveryPanel", false);
    h.expectNothingOverlaps("the day's end at the counter, no delivery on its way");
}

std::string shapeName(const ::testing::TestParamInfo<Size>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
           (info.param.uiScale == 1.0f ? "" : "at" + std::to_string(int(info.param.uiScale * 100.0f + 0.5f)));
}

INSTANTIATE_TEST_SUITE_P(Screens, StoreHudLayout,
                         ::testing::Values(Size{1280, 720}, Size{720, 1280}, Size{1920, 1080},
                                           Size{480, 720}),
                         shapeName);
// At 150 % the window holds what it can: that is what shows and what is checked.
INSTANTIATE_TEST_SUITE_P(UiScales, StoreHudLayout,
                         ::testing::Values(Size{1280, 720, 0.8f}, Size{1280, 720, 1.5f},
                                           Size{1920, 1080, 0.8f}, Size{1920, 1080, 1.5f},
                                           Size{480, 720, 0.8f}, Size{480, 720, 1.5f}),
                         shapeName);

} // namespace

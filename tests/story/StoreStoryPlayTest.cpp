// The store's story played from a fresh data directory as a player plays it: the dealer sells the
// store, the lever, basket, trash, broom and stains clean it, the reveal opens it; the game is
// started again after each stage and resumes there.
#include "DrivenProgram.h"
#include "SceneOpening.h"
#include "StoreDrive.h"
#include "StoreWalker.h"
#include "cleaning/Basket.h"
#include "cleaning/BroomCleaning.h"
#include "cleaning/Lever.h"
#include "cleaning/Trash.h"
#include "core/GamePrefs.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "core/SavedKeys.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/TempDir.h"
#include "platform/World.h"
#include "platform/input/VirtualControls.h"
#include "platform/physics/BoxCollider.h"
#include "platform/player/FirstPersonController.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameScenes.h"
#include "scenes/store/StorePaths.h"
#include "story/SaleStore.h"
#include "vehicle/Enter.h"
#include "vehicle/ExitCar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// One run of the game on a data directory: the store scene loaded, its first frames run.
struct Session {
    World world{World::Config{1.0f / 60.0f, 1}};

    explicit Session(const std::filesystem::path& dir) {
        world.system<Prefs>().open(dir);
        openGameScene(world, "Store");
    }
    bool active(const std::string& path) {
        GameObject* o = world.find(path);
        return o && o->activeInHierarchy();
    }
    int32_t flag(const char* key) { return world.system<Prefs>().getInt(key, 0); }
    Vec3 feet() { return world.findFirst<FirstPersonController>()->transform().position(); }
    void lookAt(Vec3 target, float distance, Vec3 from = {0.0f, 0.0f, 6.0f}) {
        standLookingAt(world, target, distance, from);
    }
    void use() { tapInteract(world); }
    void click(const std::string& path) {
        GameObject* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<Button>()->click();
        world.step(20);
    }
    Vec3 colliderCentre(Component& c) {
        return c.transform().transformPoint(c.gameObject().getComponent<BoxCollider>()->center);
    }
    // Whether two shown elements cover a common part of the screen.
    bool overlap(const std::string& a, const std::string& b) {
        const Vec4 p = world.find(a)->getComponent<RectTransform>()->screenRect();
        const Vec4 q = world.find(b)->getComponent<RectTransform>()->screenRect();
        return p.x < q.x + q.z && q.x < p.x + p.z && p.y < q.y + q.w && q.y < p.y + p.w;
    }
    bool promptShown() { return world.findFirst<Interactor>()->promptUI->textParent->activeSelf(); }
};

// A new game's welcome card stays until its "Got It"; nothing the story asks for may hide under it.
constexpr const char* kWelcomeCard = "TutorialCanvas/StoreWelcomeTutorialHolder/Card";

void expectStage(Session& s, bool dealer, bool dirty, bool working) {
    EXPECT_EQ(s.active(storepath::kDealer), dealer);
    EXPECT_EQ(s.active("Store/DirtyStage"), dirty);
    EXPECT_EQ(s.active(storepath::kCounter), working);
    EXPECT_EQ(s.active(storepath::kStoreSign), working);
    EXPECT_EQ(s.active("Store/Island/ClothesShelf"), working);
    EXPECT_EQ(s.world.find(storepath::kEntrance)->getComponent<BoxCollider>()->enabled(), !dealer)
        << "the doors";
}

// Lever, basket and trash, broom and stains, until the cleaning's congratulations show.
void cleanTheStore(Session& s) {
    Interactor& player = *s.world.findFirst<Interactor>();
    Lever& lever = *s.world.findFirst<Lever>();
    s.lookAt(lever.transform().position(), 1.5f);
    s.use();
    s.world.runFor(0.5f);
    ASSERT_TRUE(lever.isOn);

    Basket& basket = *s.world.findFirst<Basket>();
    s.lookAt(s.colliderCentre(basket), 1.3f);
    s.use();
    ASSERT_EQ(player.basket.get(), &basket);
    collectEveryTrashPiece(s.world);
    ASSERT_TRUE(s.active("Store/DirtyStage/CleaningTask"));

    BroomCleaning& broom = *s.world.findFirst<BroomCleaning>();
    s.lookAt(s.colliderCentre(broom), 1.5f);
    s.use();
    s.world.runFor(0.5f);
    ASSERT_EQ(player.broomCleaning.get(), &broom);
    s.world.system<VirtualControls>().press(BroomCleaning::kCleanButton);
    for (int i = 1; i <= 14 && !s.active("HUD/CongratsPanel"); ++i) {
        GameObject* stain = s.world.find("Store/DirtyStage/CleaningTask/Stains/Stain" + std::to_string(i));
        if (!stain) continue;
        const Vec3 centre = stain->transform().position();
        const size_t before = broom.names.size();
        for (int pass = 0; pass < 6 && broom.names.size() == before; ++pass)
            for (float dz = -0.6f; dz <= 0.6f; dz += 0.15f)
                for (float dx = -0.6f; dx <= 0.6f; dx += 0.15f) {
                    s.lookAt(centre + Vec3(dx, 0.0f, dz), 2.0f);
                    s.world.step(4);
                }
    }
    s.world.system<VirtualControls>().release(BroomCleaning::kCleanButton);
    s.world.step(2);
}

TEST(StoreStoryPlay, aNewGameBuysCleansAndOpensTheStoreAndEachRestartResumesItsStage) {
    TempDir dir;
    const Vec3 start{-12.0f, 0.0f, -12.6f};
    {
        Session s(dir.path());
        SCOPED_TRACE("for sale");
        expectStage(s, true, false, false);
        EXPECT_LT(glm::length(s.feet() - start), 0.01f);

        SaleStore& dealer = *s.world.findFirst<SaleStore>();
        s.lookAt(s.colliderCentre(dealer), 1.6f, {-1.9f, 0.0f, -8.0f});
        s.use();
        ASSERT_TRUE(s.active("HUD/PurchasePanel"));
        s.world.step(2);
        EXPECT_FALSE(s.promptShown()) << "the dealer's prompt under his open panel";
        ASSERT_TRUE(s.active(kWelcomeCard));
        EXPECT_FALSE(s.overlap("HUD/PurchasePanel", kWelcomeCard));
        s.click("HUD/PurchasePanel/PurchaseButton");
        EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 300.0f);
        EXPECT_EQ(s.flag(SavedKeys::StorePurchased), 1);
        EXPECT_TRUE(s.active("Outside/Dealer/PurchaseCutScene")) << "the cut-scene plays";
        EXPECT_FALSE(s.active("HUD/Controls")) << "the HUD gives way to the cut-scene";
        EXPECT_FALSE(s.active(kWelcomeCard)) << "and so do the tutorial card";
        EXPECT_FALSE(s.active(storepath::kMiniMapCanvas)) << "and the minimap";
        s.world.runFor(15.0f);
        EXPECT_FLOAT_EQ(s.world.time().timeScale, 1.0f);
        expectStage(s, false, true, false);
        EXPECT_TRUE(s.active(kWelcomeCard)) << "back after the cut-scene";
        EXPECT_TRUE(s.active(storepath::kMiniMapCanvas));
        EXPECT_TRUE(s.active("HUD/PurchaseCongratsPanel"));
        EXPECT_FALSE(s.overlap("HUD/PurchaseCongratsPanel", kWelcomeCard));
        s.click("HUD/PurchaseCongratsPanel/OkButton");
        EXPECT_FALSE(s.active("HUD/PurchaseCongratsPanel"));
    }
    {
        Session s(dir.path());
        SCOPED_TRACE("dirty");
        expectStage(s, false, true, false);
        EXPECT_LT(glm::length(s.feet() - start), 0.01f) << "back at the start place";
        EXPECT_EQ(s.world.findFirst<Interactor>()->promptUI->instText->text, "Go To Store & Turn On Lights.");
        cleanTheStore(s);
        ASSERT_TRUE(s.active("HUD/CongratsPanel"));
        ASSERT_TRUE(s.active(kWelcomeCard)) << "never dismissed";
        EXPECT_FALSE(s.overlap("HUD/CongratsPanel", kWelcomeCard));
        EXPECT_EQ(s.flag(SavedKeys::StoreCleaned), 0) << "not before the OK";
        s.click("HUD/CongratsPanel/CloseButton");
        EXPECT_EQ(s.flag(SavedKeys::StoreCleaned), 1);
        EXPECT_TRUE(s.active("Store/DirtyStore/RevealCutScene") || s.active("CutSceneCanvas/RevealFade"));
        s.world.runFor(16.0f);
        expectStage(s, false, false, true);
        EXPECT_EQ(s.world.findFirst<Interactor>()->promptUI->instText->text,
                  "Head To The Laptop On The Checkout Counter.")
            << "the cleaning's last line gives way to the working store's first";
        EXPECT_TRUE(s.active("HUD/Controls"));
        EXPECT_FALSE(s.active("Store/DirtyStore/RevealCutScene"));
    }
    {
        Session s(dir.path());
        SCOPED_TRACE("working");
        expectStage(s, false, false, true);
        EXPECT_GT(glm::length(s.feet() - start), 1.0f) << "the scene's own starting place";
        EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 300.0f);

        // The next day starts by the car down the street: in, and to the store's exit bay.
        startNextStoreDay(s.world);
        EXPECT_LT(glm::length(s.feet() - start), 0.05f);
        GameObject& car = *s.world.find("Outside/PlayerCar");
        Enter& enter = *car.getComponent<Enter>();
        s.lookAt(s.colliderCentre(enter), 2.2f, start);
        s.use();
        ASSERT_TRUE(enter.isRidden());
        ExitCar& exit = *s.world.findFirst<ExitCar>();
        ASSERT_TRUE(driveThrough(
            s.world, car.transform(), {{-3.0f, 0.0f, -14.6f}, exit.transform().position()},
            [&] { return exit.isExit; }, 60.0f));
        EXPECT_FALSE(enter.isRidden());
        EXPECT_LT(glm::length(s.feet() - exit.playerExitPos->position()), 0.05f) << "set down by the doors";
    }
}

} // namespace

// The driven program on a data directory, killed (SIGKILL) when asked.
class Killable {
public:
    explicit Killable(const std::filesystem::path& dir)
        : program_(
              {STOREKEEPER_BINARY, "--headless", "--drive", "--scene", "Store", "--data-dir", dir.string()},
              dir.string() + ".stderr") {}
    Json ask(const Json& command) {
        const Json answer = Json::parse(program_.exchange(command.dump()), nullptr, false);
        EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << command.dump();
        return answer.is_object() ? answer : Json::object();
    }
    // After `frames` more frames; below zero: in the middle of a long step.
    void killAfter(int frames) {
        if (frames < 0) {
            program_.send(Json({{"cmd", "step"}, {"frames", 100000}}).dump());
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        } else if (frames > 0) {
            ask({{"cmd", "step"}, {"frames", frames}});
        }
        program_.killNow();
    }
    // Balance and flags as the next start finds them.
    struct Saved {
        float coins = 1300.0f;
        int purchased = 0, cleaned = 0;
    };
    Saved saved() {
        Saved s;
        auto value = [&](const char* key) { return ask({{"cmd", "prefs"}, {"key", key}}); };
        if (const Json c = value("Coins"); c.value("exists", false)) s.coins = c["value"].get<float>();
        if (const Json p = value("StorePurchased"); p.value("exists", false))
            s.purchased = p["value"].get<int>();
        if (const Json p = value("StoreCleaned"); p.value("exists", false)) s.cleaned = p["value"].get<int>();
        return s;
    }

private:
    DrivenProgram program_;
};

TEST(StoreStoryKill, aKillAtAnyMomentOfThePurchaseLeavesItPaidAndBoughtOrNeither) {
    bool sawBought = false, sawNotBought = false;
    // -2: killed with the panel open, before the click; -1: in the middle of a long step.
    for (int frames : {-2, 0, 1, 2, 40, 400, -1}) {
        SCOPED_TRACE(frames);
        TempDir dir;
        const std::filesystem::path data = dir.path() / "data";
        {
            Killable game(data);
            game.ask({{"cmd", "aim"}, {"path", storepath::kDealer}, {"distance", 1.6}});
            game.ask({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}});
            game.ask({{"cmd", "step"}, {"frames", 3}});
            if (frames >= -1) game.ask({{"cmd", "click"}, {"path", "HUD/PurchasePanel/PurchaseButton"}});
            game.killAfter(std::max(frames, -1));
        }
        Killable again(data);
        const Killable::Saved s = again.saved();
        again.ask({{"cmd", "step"}, {"frames", 2}});
        if (s.purchased == 1) {
            sawBought = true;
            EXPECT_FLOAT_EQ(s.coins, 300.0f) << "bought: paid";
            EXPECT_FALSE(again.ask({{"cmd", "find"}, {"path", storepath::kDealer}}).value("active", true));
        } else {
            sawNotBought = true;
            EXPECT_FLOAT_EQ(s.coins, 1300.0f) << "not bought: not paid";
            EXPECT_TRUE(again.ask({{"cmd", "find"}, {"path", storepath::kDealer}}).value("active", false));
        }
    }
    EXPECT_TRUE(sawBought) << "a kill after the purchase";
    EXPECT_TRUE(sawNotBought) << "a kill before it";
}

TEST(StoreStoryKill, aKillDuringTheRevealStartsTheCleanedStoreOrTheDirtyOneAgainWithTheMoneyKept) {
    for (int frames : {0, 1, 30, 400, -1}) {
        SCOPED_TRACE(frames);
        TempDir dir;
        const std::filesystem::path data = dir.path() / "data";
        {
            // Bought, not yet cleaned.
            World scratch{World::Config{1.0f / 60.0f, 1}};
            Prefs& prefs = scratch.system<Prefs>();
            ASSERT_TRUE(prefs.open(data));
            prefs.setInt(SavedKeys::StorePurchased, 1);
            prefs.setFloat(SavedKeys::Coins, 300.0f);
            prefs.save();
        }
        {
            Killable game(data);
            game.ask({{"cmd", "call"},
                      {"path", "Store/DirtyStore"},
                      {"component", "DirtyStore"},
                      {"method", "StoreCleaned"}});
            game.killAfter(frames);
        }
        Killable again(data);
        const Killable::Saved s = again.saved();
        EXPECT_EQ(s.purchased, 1);
        EXPECT_FLOAT_EQ(s.coins, 300.0f);
        again.ask({{"cmd", "step"}, {"frames", 2}});
        const bool dirty =
            again.ask({{"cmd", "find"}, {"path", "Store/DirtyStage"}}).value("activeInHierarchy", false);
        const bool working =
            again.ask({{"cmd", "find"}, {"path", storepath::kCounter}}).value("activeInHierarchy", false);
        EXPECT_EQ(working, s.cleaned == 1);
        EXPECT_EQ(dirty, s.cleaned == 0);
    }
}

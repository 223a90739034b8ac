// The dirty store as built for the store scene: switched off in "Store", and in "DirtyStore"
// played through as a player would: the lever, the basket and the trash, the broom, and a stain
// scrubbed clean by looking at it with "Clean" held.
#include "SceneOpening.h"
#include "StoreWalker.h"
#include "cleaning/Basket.h"
#include "cleaning/BroomCleaning.h"
#include "cleaning/Lever.h"
#include "cleaning/Trash.h"
#include "core/GameLayers.h"
#include "core/Interactor.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/input/VirtualControls.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct SceneWorld {
    World world{World::Config{1.0f / 60.0f, 1}};

    explicit SceneWorld(const char* scene) { openGameScene(world, scene); }
    GameObject& find(const std::string& path) {
        GameObject* o = world.find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Stands the player `distance` from `target` (horizontally, towards the store's middle) looking at it.
    void lookAt(Vec3 target, float distance = 1.2f) { standLookingAt(world, target, distance); }
    void use() { tapInteract(world); }
};

TEST(StoreDirtyStage, theStoreSceneHoldsTheDirtyStageSwitchedOff) {
    SceneWorld s("Store");
    GameObject& stage = s.find("Store/DirtyStage");
    EXPECT_FALSE(stage.activeSelf());
    // The broom must be findable by path although the stage above it is switched off.
    EXPECT_NE(s.world.find("Store/DirtyStage/CleaningTask/BroomHolder/Broom"), nullptr);
}

TEST(StoreDirtyStage, stainsAreTenOrMoreDifferentlyNamedMeshCollidersOnTheStainLayer) {
    SceneWorld s("DirtyStore");
    const int stainLayer = s.world.layers().nameToLayer(GameLayers::Stain);
    std::set<std::string> names;
    for (MeshCollider* c : s.world.findAll<MeshCollider>()) {
        if (c->gameObject().layer() != stainLayer) continue;
        // A set drops repeated names, so the count below is of different names and not of
        // colliders; the broom also lists its cleaned stains by name.
        names.insert(c->gameObject().name());
        const auto& texture = c->gameObject().getComponent<MeshRenderer>()->material().mainTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->isRenderTexture());
    }
    EXPECT_GE(names.size(), size_t(BroomCleaning::kStainsToClean));
    const Basket* basket = s.world.findFirst<Basket>(true);
    ASSERT_NE(basket, nullptr);
    // With fewer pieces than the basket's target the collecting could never be finished.
    EXPECT_GE(int(s.world.findAll<Trash>().size()), basket->targetCount);
}

TEST(StoreDirtyStage, aPlayerLightsTheStoreCollectsTheTrashAndScrubsAStainClean) {
    SceneWorld s("DirtyStore");
    Interactor& player = *s.world.findFirst<Interactor>();
    s.lookAt(s.find("Store/Island/ShoeShelf").transform().position(), 3.0f);

    Lever& lever = *s.world.findFirst<Lever>();
    s.lookAt(lever.transform().position(), 1.5f);
    s.use();
    s.world.runFor(0.5f);
    EXPECT_TRUE(lever.isOn);
    EXPECT_FALSE(s.find("Store/DirtyStage/Lights").activeSelf());

    Basket& basket = *s.world.findFirst<Basket>();
    s.lookAt(basket.transform().transformPoint(basket.gameObject().getComponent<BoxCollider>()->center),
             1.3f);
    EXPECT_EQ(player.interactable.get(), &basket)
        << (player.interactable ? player.interactable->gameObject().path() : "nothing");
    s.use();
    ASSERT_EQ(player.basket.get(), &basket);

    collectEveryTrashPiece(s.world);
    GameObject& task = s.find("Store/DirtyStage/CleaningTask");
    ASSERT_TRUE(task.activeSelf());
    EXPECT_FALSE(player.isPicked);

    BroomCleaning& broom = *s.world.findFirst<BroomCleaning>();
    s.lookAt(broom.transform().transformPoint(broom.gameObject().getComponent<BoxCollider>()->center), 1.5f);
    s.use();
    s.world.runFor(0.5f);
    ASSERT_EQ(player.broomCleaning.get(), &broom);

    // Sweep the look over the stain with "Clean" held until it counts.
    GameObject& stain = s.find("Store/DirtyStage/CleaningTask/Stains/Stain2");
    const Vec3 centre = stain.transform().position();
    s.world.system<VirtualControls>().press(BroomCleaning::kCleanButton);
    for (int pass = 0; pass < 6 && broom.names.empty(); ++pass)
        for (float dz = -0.5f; dz <= 0.5f; dz += 0.1f)
            for (float dx = -0.5f; dx <= 0.5f; dx += 0.1f) {
                s.lookAt(centre + Vec3(dx, 0.0f, dz), 2.0f);
                s.world.step(6);
            }
    EXPECT_EQ(broom.names, std::vector<std::string>{"Stain2"});
    EXPECT_TRUE(s.find("HUD/CleanButton").activeSelf());
}

} // namespace

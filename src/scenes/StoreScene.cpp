#include "scenes/StoreScene.h"

#include "core/GameLayers.h"
#include "core/GlobalFlags.h"
#include "core/Instruction.h"
#include "core/PromptTextUI.h"
#include "flow/BackKey.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Renderer.h"
#include "scenes/store/StoreAreas.h"

void buildStoreScene(World& world) {
    resetGlobalFlags();
    GameLayers::define(world.layers());
    Renderer& renderer = world.system<Renderer>();
    renderer.ambientColor = Color{0.3f, 0.31f, 0.34f, 1.0f};

    StoreContext ctx{world};
    ctx.backKey = &addBackKey(world);
    buildStoreStreet(ctx);
    buildStoreBuilding(ctx);
    buildStorePlayer(ctx);
    buildStoreStartPlaces(ctx);
    buildStoreGoods(ctx);
    buildStoreShelves(ctx);
    buildStorePlacedShelves(ctx);
    buildStoreExpansions(ctx);
    buildStoreCounter(ctx);
    buildStoreFrontage(ctx);
    buildStoreDirtyStage(ctx);
    buildStoreGuidance(ctx);
    buildStoreTrolley(ctx);
    buildStoreDayCycle(ctx);
    buildStoreCheckout(ctx);
    buildStoreTutorials(ctx);
    buildStoreCar(ctx); // after the tutorials: the ride puts their cards away
    buildStoreAdPlacements(ctx);
    buildStoreGrowth(ctx); // under the coins button
    buildStoreCustomers(ctx);
    buildStoreStaff(ctx);
    buildStoreMarket(ctx);
    buildStoreStory(ctx);
    buildStoreStreetProps(ctx);
    buildStoreSurfaces(ctx);
    buildStoreLighting(ctx);
    buildStoreSound(world);
    buildStorePause(ctx);
    buildStoreHudLayout(ctx);
    Instruction::ShowInst("Walk into the store.");
    buildStoreGuideLine(ctx);
}

void buildDirtyStoreScene(World& world) {
    buildStoreScene(world);
    if (GameObject* stage = world.find("Store/DirtyStage")) stage->setActive(true);
    // The prompt panel registers for Instruction only when it first runs: set its line directly.
    if (PromptTextUI* prompt = world.findFirst<PromptTextUI>(true)) prompt->SetInstText("Turn On Lights.");
}

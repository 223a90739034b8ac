#include "scenes/GamePlayScene.h"

#include "core/GameLayers.h"
#include "core/GamePlayReferences.h"
#include "core/GlobalFlags.h"
#include "flow/BackKey.h"
#include "levels/LevelBook.h"
#include "levels/Town.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Renderer.h"
#include "scenes/gameplay/GamePlayAreas.h"
#include "story/LevelDescription.h"

const std::vector<LevelDescription>& gamePlayLevels() {
    return levelbook::levels();
}

void buildGamePlayScene(World& world) {
    resetGlobalFlags();
    GameLayers::define(world.layers());
    world.time().timeScale = 1.0f;
    world.system<Renderer>().ambientColor = Color{0.32f, 0.33f, 0.36f, 1.0f};
    town::buildTown(world);

    // The registry is filled before it wakes up: it places the player and picks the level.
    GamePlayContext ctx{world};
    ctx.backKey = &addBackKey(world);
    ctx.refsObject = &world.createObject("GamePlayReferences");
    ctx.refsObject->setActive(false);
    ctx.refs = &ctx.refsObject->addComponent<GamePlayReferences>();

    buildGamePlaySound(ctx);
    buildGamePlayPlayer(ctx);
    buildGamePlayControls(ctx);
    buildGamePlayPanels(ctx);
    buildGamePlayTruck(ctx);
    buildGamePlayLevels(ctx);
}

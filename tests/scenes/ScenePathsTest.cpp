// The scenes' path constants against the scenes their builders make: a renamed or moved object
// fails here, not in the bot or the automation protocol's users at run time.
#include "SceneOpening.h"
#include "WorkingStore.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "scenes/LevelSelectionPaths.h"
#include "scenes/MainMenuPaths.h"
#include "scenes/ModeSelectionPaths.h"
#include "scenes/gameplay/GamePlayPaths.h"
#include "scenes/store/StorePaths.h"
#include "stock/Shelf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StorePaths, everyPathNamesAnObjectOfTheBuiltStoreAndEveryShelfAndRowHasItsParts) {
    World world{World::Config{1.0f / 60.0f, 1}};
    ASSERT_TRUE(loadWorkingStore(world));
    world.step(2); // the shop's rows are made when it starts
    for (const char* path : storepath::kAll)
        EXPECT_NE(world.find(path), nullptr) << path;

    int shelves = 0;
    for (GameObject* object : world.allObjects()) {
        if (!object->getComponent<Shelf>()) continue;
        ++shelves;
        EXPECT_NE(object->transform().find(storepath::kShelfPriceTag), nullptr) << object->name();
    }
    EXPECT_GT(shelves, 0);

    int rows = 0;
    for (const char* list : {storepath::kElectronicsRows, storepath::kEverydayRows}) {
        const GameObject* content = world.find(list);
        ASSERT_NE(content, nullptr) << list;
        for (const Transform* row : content->transform().children()) {
            ++rows;
            for (const char* part : {storepath::kRowQuantity, storepath::kRowPlus, storepath::kRowMinus,
                                     storepath::kRowAddToCart})
                EXPECT_NE(row->find(part), nullptr) << row->gameObject().name() << "/" << part;
        }
    }
    EXPECT_GT(rows, 0);
}

TEST(ScenePaths, everyPathNamesAnObjectOfItsBuiltScene) {
    struct Case {
        const char* scene;
        std::vector<const char*> paths;
    };
    const Case cases[] = {
        {"MainMenu",
         {mainmenupath::kMenuCanvas, mainmenupath::kPlayButton, mainmenupath::kStartBonusPanel,
          mainmenupath::kStartBonusOk}},
        {"ModeSelection", {modepath::kModeCanvas, modepath::kLevelsButton, modepath::kFreePlayButton}},
        {"LevelSelection", {levelspath::kLevelCanvas, levelspath::kLevelGrid}},
        {"GamePlay", {std::begin(gameplaypath::kAll), std::end(gameplaypath::kAll)}},
    };
    for (const Case& c : cases) {
        World world{World::Config{1.0f / 60.0f, 1}};
        openGameScene(world, c.scene);
        for (const char* path : c.paths)
            EXPECT_NE(world.find(path), nullptr) << c.scene << ": " << path;
    }
}

} // namespace

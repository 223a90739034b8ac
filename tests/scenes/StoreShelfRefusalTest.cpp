// Goods that cannot be put away are never left without a word: the shelf that refuses a box says
// why, the guidance arrow goes to a shelf that takes it or out of sight, the line says when no
// shelf can, and the laptop marks a kind whose shelves all hold other goods before it is bought.
#include "SceneOpening.h"
#include "WorkingStore.h"
#include "commerce/NoShelfBadge.h"
#include "commerce/Product.h"
#include "core/GuideLine.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/TempDir.h"
#include "platform/World.h"
#include "platform/ui/Label.h"
#include "scenes/store/StorePaths.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"
#include "stock/StoreAccess.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Stocking {
    World world{World::Config{1.0f / 60.0f, 1}};
    TempDir dir;
    Interactor* player = nullptr;

    Stocking() {
        world.system<Prefs>().open(dir.path());
        seedWorkingStore(world);
        openGameScene(world, "Store");
        player = world.findFirst<Interactor>();
    }
    Collectable& box(const std::string& goods) {
        for (int i = 0; i < Items::GetItemCount(); ++i)
            if (Collectable* t = Items::GetCollectableByIndex(i); t && t->itemInfo.itemName == goods) {
                GameObject& copy = world.instantiate(t->gameObject(),
                                                     player->transform().position() + Vec3(0.0f, 1.0f, 0.5f),
                                                     Quat(1.0f, 0.0f, 0.0f, 0.0f));
                copy.setActive(true);
                world.step();
                return *copy.getComponent<Collectable>();
            }
        ADD_FAILURE() << "no box of " << goods;
        return *Items::GetCollectableByIndex(0);
    }
    void carry(Collectable& b) {
        b.Interact(*player);
        world.runFor(0.5f);
    }
    Shelf& shelf(const std::string& path) { return *world.find(path)->getComponent<Shelf>(); }
    std::string prompt() { return player->promptUI->promptText->text; }
    std::string step() { return world.findFirst<GuideLine>()->currentStep; }
};

TEST(ShelfRefusal, aRefusingShelfSaysWhyTheArrowFindsOneThatTakesTheBoxAndTheLineSaysWhenNoneCan) {
    Stocking s;
    Shelf& clothes = s.shelf("Store/Island/ClothesShelf");
    Transform& arrow = s.world.find("GuidanceArrows/Arrow4")->transform();

    // T-shirts onto the one clothes shelf.
    Collectable& tshirts = s.box("T-Shirt");
    s.carry(tshirts);
    s.world.runFor(0.5f);
    EXPECT_EQ(s.step(), "shelveBox");
    EXPECT_NEAR(glm::length(arrow.position() - (clothes.transform().position() + Vec3(0, 1.9f, 0))), 0.0f,
                1e-3f);
    clothes.Interact(*s.player);
    s.world.runFor(3.0f);
    ASSERT_FALSE(clothes.IsEmpty());
    s.player->Throw();
    s.world.runFor(1.0f);

    struct Case {
        const char* goods;
        const char* refusal; // what the clothes shelf says to it
        bool anotherShelfTakesIt;
    };
    for (const Case& c :
         {Case{"Hoodie", "Holds T-Shirt Only", false}, Case{"Sneakers", "For Clothes Goods", true}}) {
        SCOPED_TRACE(c.goods);
        Collectable& other = s.box(c.goods);
        s.carry(other);
        clothes.SetFocus(*s.player);
        EXPECT_EQ(s.prompt(), c.refusal);
        s.world.runFor(0.5f);
        EXPECT_EQ(s.step(), c.anotherShelfTakesIt ? "shelveBox" : "noShelf");
        EXPECT_EQ(arrow.localScale().x > 0.5f, c.anotherShelfTakesIt)
            << "the arrow shows only over a shelf that takes it";
        s.player->Throw();
        s.world.runFor(1.0f);
    }

    // The laptop marks the hoodies before they are bought, and not the T-shirts.
    s.world.find(storepath::kShopPanel)->setActive(true);
    s.world.step(2);
    int marked = 0;
    for (NoShelfBadge* row : s.world.findAll<NoShelfBadge>(false)) {
        if (row->product->locked()) continue; // goods waiting for a licence
        const std::string name = row->gameObject().name();
        const bool shown = row->badge->activeSelf();
        if (name.rfind("Hoodie", 0) == 0) {
            EXPECT_TRUE(shown) << name;
        }
        if (name.rfind("T-Shirt", 0) == 0 || name.rfind("Sneakers", 0) == 0) {
            EXPECT_FALSE(shown) << name;
        }
        marked += shown;
    }
    EXPECT_EQ(marked, 1) << "only the hoodies have no free shelf";
}

} // namespace

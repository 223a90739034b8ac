// Shelf units bought on the laptop: paid like goods, delivered in a flat box, carried in and
// placed with it, picked up again when empty and sold back at half price; every step saved in the
// frame it happens, so a bought unit is always in a box or standing (or sold) after any end.
#include "../../bench/StoreBenchKit.h"

#include "commerce/CoinsDesk.h"
#include "commerce/ManageCoins.h"
#include "core/Interactor.h"
#include "core/SavedKeys.h"
#include "growth/FlatPack.h"
#include "growth/FlatPacks.h"
#include "growth/PlacedShelves.h"
#include "growth/ShelfGhost.h"
#include "growth/ShelfShop.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/render/Camera.h"
#include "stock/Shelf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A free stretch of the back wall, right of the accessory shelf.
constexpr Vec2 kFreeBackWall{4.8f, 11.6f};

struct Store {
    std::filesystem::path data;
    World world{World::Config{1.0f / 30.0f, 6}};
    explicit Store(const std::filesystem::path& dir) : data(dir) {
        EXPECT_TRUE(world.system<Prefs>().open(data));
        loadStore(world);
        world.step(2);
    }
    ShelfShop& shop() { return *world.findFirst<ShelfShop>(true); }
    FlatPacks& packs() { return *world.findFirst<FlatPacks>(true); }
    PlacedShelves& placed() { return *world.findFirst<PlacedShelves>(true); }
    ShelfGhost& ghost() { return *world.findFirst<ShelfGhost>(true); }
    Interactor& player() { return *world.findFirst<Interactor>(); }
    Prefs& prefs() { return world.system<Prefs>(); }
    std::string saved(const char* key) { return prefs().getString(key); }
    int64_t spentCents() { return prefs().getInt(SavedKeys::DaySpentCents, 0); }
    int64_t revenueCents() { return prefs().getInt(SavedKeys::DayRevenueCents, 0); }

    // The player stands in the store looking at `floor`, carrying `box`.
    void carryInto(FlatPack& box, Vec2 floor) {
        box.Interact(player());
        world.step();
        player().transform().setPosition({floor.x, 0.0f, floor.y - 2.0f});
        Camera* eye = ghost().camera.get();
        eye->transform().setPosition({floor.x, 1.6f, floor.y - 2.0f});
        eye->transform().lookAt({floor.x, 0.0f, floor.y});
    }
    FlatPack* lyingBox() {
        for (FlatPack* box : world.findAll<FlatPack>())
            if (!box->carried()) return box;
        return nullptr;
    }
};

std::filesystem::path freshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    return dir;
}

TEST(ShelfShop, aBoughtUnitIsPaidToTheCentWaitsInItsBoxAndIsPlacedFromIt) {
    Store s(freshDir("shelf-shop-buy"));
    const Money before = ManageCoins::balance();
    const Money price = GrowthOffers::price(s.shop().offers.unit("Phone")->price);
    ASSERT_TRUE(s.shop().Buy("Phone"));
    EXPECT_EQ(ManageCoins::balance(), before - price);
    EXPECT_EQ(s.spentCents(), price.cents());
    EXPECT_EQ(s.saved(SavedKeys::PlacedShelfBoxes), R"({"target":[{"shelfType":"Phone"}]})");
    FlatPack* box = s.lyingBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->ISEmpty()) << "the bin takes only empty boxes";

    // Used outside the store, the box stays a box.
    box->Interact(s.player());
    s.world.step();
    s.packs().Use(*box);
    EXPECT_FALSE(s.ghost().placing());

    s.carryInto(*box, kFreeBackWall);
    s.packs().Use(*box);
    ASSERT_TRUE(s.ghost().placing());
    s.ghost().Cancel();
    EXPECT_EQ(s.player().collectedItem.get(), box) << "leaving placement keeps the box in hand";
    EXPECT_EQ(s.packs().count("Phone"), 1);

    s.packs().Use(*box);
    ASSERT_TRUE(s.ghost().PlaceHere());
    EXPECT_EQ(s.saved(SavedKeys::PlacedShelfBoxes), R"({"target":[]})") << "the box is used";
    EXPECT_EQ(s.placed().standing(), 1);
    EXPECT_FALSE(s.player().isPicked);
    s.world.step();
    EXPECT_TRUE(s.world.findAll<FlatPack>().empty());
}

TEST(ShelfShop, aShortBalanceOrAnUnknownTypeBuysNothing) {
    Store s(freshDir("shelf-shop-short"));
    Log::clear();
    s.world.system<CoinsDesk>().spend(ManageCoins::balance() - Money::fromCents(1));
    EXPECT_FALSE(s.shop().Buy("TV"));
    EXPECT_FALSE(s.shop().Buy("Spaceship"));
    EXPECT_EQ(ManageCoins::balance(), Money::fromCents(1));
    EXPECT_FALSE(s.prefs().hasKey(SavedKeys::PlacedShelfBoxes));
    EXPECT_TRUE(s.world.findAll<FlatPack>().empty());
    Log::clear(); // the unknown type's error
}

TEST(ShelfShop, boxesComeBackAtTheDropOffAfterARestartWhereverTheyWere) {
    const auto dir = freshDir("shelf-shop-restart");
    {
        Store s(dir);
        ASSERT_TRUE(s.shop().Buy("Bags"));
        ASSERT_TRUE(s.shop().Buy("Clothes"));
        s.carryInto(*s.lyingBox(), kFreeBackWall);
        s.packs().Use(*s.world.findFirst<FlatPack>()); // killed while placing: nothing more saved
        s.world.step();
        s.prefs().save();
    }
    Store s(dir);
    EXPECT_EQ(s.packs().count("Bags") + s.packs().count("Clothes"), 2);
    EXPECT_EQ(s.world.findAll<FlatPack>().size(), 2u);
    EXPECT_EQ(s.placed().standing(), 0);
    for (FlatPack* box : s.world.findAll<FlatPack>())
        EXPECT_LT(glm::length(box->transform().position() - s.packs().transform().position()), 1.0f);
}

TEST(ShelfShop, anEmptyUnitIsPickedUpOrSoldBackAtHalfPriceAStockedOneStays) {
    Store s(freshDir("shelf-shop-sell"));
    Shelf* first = s.placed().Place("Phone", kFreeBackWall, 0);
    Shelf* second = s.placed().Place("Bags", {6.0f, 6.0f}, 1);
    ASSERT_TRUE(first && second);
    s.world.step();
    stockEveryShelf(s.world);
    s.world.step();
    ASSERT_FALSE(first->IsEmpty());
    EXPECT_FALSE(s.shop().SellBack("Shelf1")) << "it holds goods";
    EXPECT_FALSE(s.shop().PickUp("Shelf1"));
    EXPECT_FALSE(s.shop().SellBack("TvShelf")) << "the store's own shelves are not for sale";

    // Emptied, the second one sells for half its price; its key holds an empty record.
    while (!second->IsEmpty())
        second->PickItem();
    second->GoodsSold(second->itemsWithCustomers);
    s.world.step();
    const Money before = ManageCoins::balance();
    const int64_t revenueBefore = s.revenueCents();
    const Money half = GrowthOffers::sellBack(GrowthOffers::price(s.shop().offers.unit("Bags")->price));
    ASSERT_TRUE(s.shop().SellBack("Shelf2"));
    EXPECT_EQ(ManageCoins::balance(), before + half);
    EXPECT_EQ(s.revenueCents(), revenueBefore + half.cents());
    s.world.step();
    EXPECT_EQ(s.saved("PlacedShelvesShelf2"), R"({"target":[]})");
    EXPECT_EQ(s.placed().standing(), 1);
    EXPECT_NE(s.saved(SavedKeys::PlacedShelves).find(R"("name":"Shelf2","shelfType":"Bags")"),
              std::string::npos)
        << "a sold unit stays listed, marked sold";
    EXPECT_FALSE(s.shop().SellBack("Shelf2")) << "sold once";

    // Picked up, an empty unit goes back into its box where it stood; placed again it takes a new name.
    while (!first->IsEmpty())
        first->PickItem();
    first->GoodsSold(first->itemsWithCustomers);
    s.world.step();
    ASSERT_TRUE(s.shop().PickUp("Shelf1"));
    s.world.step();
    EXPECT_EQ(s.placed().standing(), 0);
    EXPECT_EQ(s.packs().count("Phone"), 1);
    FlatPack* box = s.lyingBox();
    ASSERT_NE(box, nullptr);
    EXPECT_LT(glm::length(Vec2(box->transform().position().x, box->transform().position().z) - kFreeBackWall),
              0.5f);
    s.carryInto(*box, kFreeBackWall);
    s.packs().Use(*box);
    ASSERT_TRUE(s.ghost().PlaceHere());
    EXPECT_NE(s.placed().shelfOf("Shelf3"), nullptr);
    EXPECT_EQ(s.packs().count("Phone"), 0);
    Log::clear(); // the refusals' warnings
}

} // namespace

// Licences: goods of a licence the store does not own cannot be ordered; a licence is bought once
// the store level allows it, paid to the cent and kept across a restart; the goods the laptop sold
// before licences existed stay open.
#include "../../bench/StoreBenchKit.h"

#include "catalog/Catalog.h"
#include "commerce/CoinsDesk.h"
#include "commerce/ManageCoins.h"
#include "commerce/OnlineStoreManager.h"
#include "commerce/Product.h"
#include "core/SavedKeys.h"
#include "growth/Licences.h"
#include "growth/StoreLevel.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "scenes/store/StorePaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

struct Store {
    World world{World::Config{1.0f / 30.0f, 6}};
    explicit Store(const std::filesystem::path& dir) {
        EXPECT_TRUE(world.system<Prefs>().open(dir));
        loadStore(world);
        world.step(2);
        world.find(storepath::kShopPanel)->setActive(true); // its rows start
        world.step(2);
    }
    Licences& licences() { return *world.findFirst<Licences>(true); }
    OnlineStoreManager& laptop() { return *world.findFirst<OnlineStoreManager>(true); }
    Product* row(const std::string& goods) {
        for (Product* p : world.findAll<Product>(true))
            if (p->gameObject().name() == goods + " Row") return p;
        return nullptr;
    }
};

std::filesystem::path freshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    return dir;
}

TEST(Licences, theCatalogHasEightNewKindsBehindLicencesAndEveryOldKindIsOpen) {
    std::set<std::string> licences;
    int behind = 0;
    for (const CatalogEntry& e : Catalog::builtIn().goods) {
        if (e.ID <= 14) {
            EXPECT_TRUE(e.licence.empty()) << e.itemName << " was sold from the start";
        }
        if (e.licence.empty()) continue;
        ++behind;
        licences.insert(e.licence);
        EXPECT_NE(GrowthOffers::builtIn().licence(e.licence), nullptr) << e.licence << " is not for sale";
    }
    EXPECT_GE(behind, 8);
    EXPECT_GE(licences.size(), 2u);
}

TEST(Licences, lockedGoodsAreNotOrderableUntilTheLicenceTheLevelAllowsIsBought) {
    const auto dir = freshDir("licences-test");
    {
        Store s(dir);
        Product* jacket = s.row("Jacket");
        Product* shirt = s.row("T-Shirt");
        ASSERT_TRUE(jacket && shirt);
        EXPECT_TRUE(jacket->locked());
        EXPECT_FALSE(shirt->locked());
        jacket->AddToCartButton();
        EXPECT_TRUE(s.laptop().productID.empty()) << "a locked kind cannot go into the cart";
        shirt->AddToCartButton();
        EXPECT_EQ(s.laptop().productID.size(), 1u);

        const LicenceOffer& fashion = *s.licences().offers.licence("Fashion");
        ASSERT_GT(fashion.level, 1);
        const Money before = ManageCoins::balance();
        EXPECT_FALSE(s.licences().Buy("Fashion")) << "the store is still at level 1";
        EXPECT_FALSE(s.licences().Buy("Smuggled Goods"));
        EXPECT_EQ(ManageCoins::balance(), before);

        StoreLevel& level = *s.licences().level;
        level.level = fashion.level;
        s.world.system<CoinsDesk>().credit(GrowthOffers::price(fashion.price));
        const Money funded = ManageCoins::balance();
        ASSERT_TRUE(s.licences().Buy("Fashion"));
        EXPECT_EQ(ManageCoins::balance(), funded - GrowthOffers::price(fashion.price));
        EXPECT_FALSE(s.licences().Buy("Fashion")) << "bought once";
        EXPECT_FALSE(jacket->locked());
        EXPECT_TRUE(s.row("Kettle")->locked()) << "another licence's goods stay locked";
        jacket->AddToCartButton();
        EXPECT_EQ(s.laptop().productID.size(), 2u);
        s.world.step();
        s.world.system<Prefs>().save();
    }
    Store s(dir);
    EXPECT_TRUE(s.licences().owns("Fashion"));
    EXPECT_FALSE(s.row("Jacket")->locked());
    Log::clear(); // the refused licence's error
}

} // namespace

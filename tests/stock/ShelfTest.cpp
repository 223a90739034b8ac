#include "StockFixtures.h"

#include "core/GamePrefs.h"
#include "core/Notification.h"
#include "core/TutorialArrow.h"
#include "platform/JsonRecord.h"
#include "platform/TempDir.h"
#include "platform/services/Analytics.h"

#include <gtest/gtest.h>

namespace {

// The player carrying a box made from `boxTemplate`.
template <class Box> Box& carry(GameTestWorld& t, Box& boxTemplate) {
    // The box starts one unit ahead of the origin and gets one step before it is used. Interact is
    // then called directly, so picking it up needs neither the player's ray nor a button press.
    // The step also runs the world, so a shelf and the registry must be set up before carry is
    // called if the shelf has a save to restore.
    Interactor& player = t.player();
    Box& box = makeBox(t, boxTemplate, {0, 0, 1});
    t.step();
    box.Interact(player);
    return box;
}

TEST(Shelf, aBoxOfSixOnAShelfOfFourPlacesFourThenRefusesTheRest) {
    GameTestWorld t;
    TestShelf s = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
    Collectable& shirts = makeBoxTemplate<ClothBox>(t, 10, "T-Shirt", "Clothes", 12.5f, 6);
    makeRegistry(t, {&shirts});
    Collectable& box = carry(t, shirts);
    t.step();
    s.shelf->Interact(t.player());
    t.step();
    EXPECT_EQ(s.shelf->ItemCount(), 1); // the first flies out at once
    // Items follow each other 0.3 s apart: 0.2 s is too short for the second, and 0.1 s more
    // brings it. The 1.5 s after that would be enough for all six, so the count of 4 comes from
    // the shelf's capacity, and 6 - 4 = 2 stay in the box.
    t.run(0.2f);
    EXPECT_EQ(s.shelf->ItemCount(), 1);
    t.run(0.1f);
    EXPECT_EQ(s.shelf->ItemCount(), 2); // 0.3 s later the next
    t.run(1.5f);
    EXPECT_EQ(s.shelf->ItemCount(), 4);
    EXPECT_EQ(box.insideObjects.size(), 2u);
    const auto& events = t.world.system<Analytics>().events();
    // Four items landed but one event is recorded, so a whole placing run counts as one.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "T-Shirt_PlacedOnShelf");
    EXPECT_FLOAT_EQ(s.shelf->itemInfo.price, 12.5f);
    EXPECT_FLOAT_EQ(s.tag->itemProfit, 0.0f);
    // The tag drops the half dollar, so its text cannot stand in for a check of the exact price.
    EXPECT_EQ(s.priceText->text, "$12");
    EXPECT_TRUE(s.tag->gameObject().activeSelf());
    // Cloth shows its shelf look once out of the box.
    Transform* placed = s.shelf->placedItems[0].get();
    EXPECT_FALSE(placed->child(0)->gameObject().activeSelf());
    EXPECT_TRUE(placed->child(1)->gameObject().activeSelf());
    EXPECT_TRUE(t.player().isPicked); // the box stays in the hands
}

TEST(Shelf, newGoodsSellAndAreSavedAtTheirPurchasePriceFromTheirFirstItemOn) {
    GameTestWorld t;
    TestShelf s = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
    s.shelf->itemInfo.price = 99.0f; // what the goods it held before sold at
    Collectable& hoodies = makeBoxTemplate<ClothBox>(t, 11, "Hoodie", "Clothes", 25.0f, 4);
    makeRegistry(t, {&hoodies});
    carry(t, hoodies);
    t.step();
    s.shelf->Interact(t.player());
    t.step(); // the first of four is out; a kill or a customer may come now
    ASSERT_EQ(s.shelf->ItemCount(), 1);
    EXPECT_FLOAT_EQ(s.shelf->itemInfo.price, 25.0f);
    const std::string saved = t.world.system<Prefs>().getString(s.shelf->fileName);
    EXPECT_NE(saved.find("\"price\":25"), std::string::npos) << saved;
}

TEST(Shelf, otherGoodsOfTheSameTypeAreRefusedYetCompleteTheGuidanceStep) {
    GameTestWorld t;
    GameObject& row = t.object("Arrows");
    TutorialArrow& arrows = row.addComponent<TutorialArrow>();
    for (int i = 0; i < 7; ++i)
        arrows.Arrows.emplace_back(t.object("Arrow" + std::to_string(i), &row.transform()));
    TestShelf s = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
    Collectable& shirts = makeBoxTemplate<ClothBox>(t, 10, "T-Shirt", "Clothes", 12.5f, 2);
    Collectable& hoodies = makeBoxTemplate<ClothBox>(t, 11, "Hoodie", "Clothes", 25.0f, 2);
    makeRegistry(t, {&shirts, &hoodies});
    t.step();
    // The shelf is stocked by hand. It holds ID 10 while the carried box holds ID 11, both of type
    // Clothes, and one of four places is taken, so neither the type nor a lack of room can explain
    // the refusal.
    s.shelf->itemInfo.ID = 10;
    s.shelf->itemInfo.itemName = "T-Shirt";
    s.shelf->placedItems.emplace_back(t.object("Placed").transform()); // already stocked with shirts
    Collectable& box = carry(t, hoodies);
    EXPECT_FALSE(s.shelf->accepts(t.player()));
    s.shelf->Interact(t.player());
    t.run(1.0f);
    EXPECT_EQ(box.insideObjects.size(), 2u);
    // Step 4 reads 1 although nothing was placed. In the next test, where the shelf type differs,
    // the same calls leave it at 0.
    EXPECT_EQ(_GamePrefs::GetTutorial(4), 1);
}

TEST(Shelf, aBoxForAnotherShelfTypeIsIgnored) {
    GameTestWorld t;
    // The shelf is empty and has room for four, which leaves the type, Shoes against Clothes, as
    // the reason nothing is placed.
    TestShelf s = makeShelf(t, "Store", "Shelf1", "Shoes", 4);
    Collectable& shirts = makeBoxTemplate<ClothBox>(t, 10, "T-Shirt", "Clothes", 12.5f, 2);
    makeRegistry(t, {&shirts});
    carry(t, shirts);
    s.shelf->Interact(t.player());
    t.run(1.0f);
    EXPECT_TRUE(s.shelf->IsEmpty());
    EXPECT_EQ(_GamePrefs::GetTutorial(4), 0);
}

TEST(Shelf, customersTakeLastPlacedFirstAndTheLastHidesTheTag) {
    GameTestWorld t;
    TestShelf s = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
    Collectable& shirts = makeBoxTemplate<ClothBox>(t, 10, "T-Shirt", "Clothes", 12.5f, 2);
    makeRegistry(t, {&shirts});
    carry(t, shirts);
    s.shelf->Interact(t.player());
    t.run(1.0f);
    ASSERT_EQ(s.shelf->ItemCount(), 2);
    // The item in the last slot is noted before PickItem removes it, so that the returned object
    // can be compared with it.
    Transform* second = s.shelf->placedItems[1].get();
    auto [first, more] = s.shelf->PickItem();
    EXPECT_EQ(first, &second->gameObject());
    EXPECT_TRUE(more);
    EXPECT_TRUE(s.tag->gameObject().activeSelf());
    s.shelf->PickItem();
    EXPECT_FALSE(s.tag->gameObject().activeSelf());
    // On an empty shelf the pair is null and true. A caller therefore has to test the object,
    // since the flag alone does not say that goods remain.
    auto [none, stillMore] = s.shelf->PickItem();
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(stillMore);
}

// Goods customers took keep their places until paid for or given back: the player fills only the
// rest, a shelf they emptied takes no other goods meanwhile, and given back they stand there again.
TEST(Shelf, thePlacesOfGoodsWithCustomersStayTheirsUntilPaidForOrGivenBack) {
    GameTestWorld t;
    TestShelf s = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
    Collectable& shirts = makeBoxTemplate<ClothBox>(t, 10, "T-Shirt", "Clothes", 12.5f, 4);
    Collectable& hoodies = makeBoxTemplate<ClothBox>(t, 11, "Hoodie", "Clothes", 25.0f, 4);
    makeRegistry(t, {&shirts, &hoodies});
    carry(t, shirts);
    s.shelf->Interact(t.player());
    t.run(2.0f);
    ASSERT_EQ(s.shelf->ItemCount(), 4);
    for (int i = 0; i < 4; ++i)
        if (auto [item, more] = s.shelf->PickItem(); item) t.world.destroy(*item);
    EXPECT_EQ(s.shelf->itemsWithCustomers, 4);
    t.step();

    t.player().Throw();
    t.step();
    carry(t, hoodies);
    EXPECT_FALSE(s.shelf->accepts(t.player())) << "the customers' shirts still own the shelf";
    t.player().Throw();
    t.step();

    s.shelf->GoodsSold(2);
    carry(t, shirts);
    ASSERT_TRUE(s.shelf->accepts(t.player()));
    s.shelf->Interact(t.player());
    t.run(2.0f);
    EXPECT_EQ(s.shelf->ItemCount(), 2) << "two places are the unpaid shirts'";
    s.shelf->GoodsReturned(2);
    EXPECT_EQ(s.shelf->ItemCount(), 4);
    EXPECT_EQ(s.shelf->itemsWithCustomers, 0);
    EXPECT_EQ(s.priceText->text, "$12");
}

// The player looks at the shelf (the fixture's player looks along +Z at it) while it empties the
// carried box or takes the TV: once it no longer accepts, its prompt is gone.
TEST(Shelf, thePromptGoesWhenTheShelfStopsAccepting) {
    for (const bool tv : {false, true}) {
        SCOPED_TRACE(tv ? "a TV placed" : "a box emptied");
        GameTestWorld t;
        TestShelf s = makeShelf(t, "Store", "Shelf1", "Things", 4, {0, 0, 1.5f});
        // The cast gives both branches the common type Collectable, so the conditional yields a
        // reference to the template itself and carry is instantiated for the base class.
        Collectable& proto =
            tv ? static_cast<Collectable&>(makeBoxTemplate<SmartTV>(t, 7, "TV", "Things", 300.0f, 1))
               : makeBoxTemplate<ClothBox>(t, 10, "Shirt", "Things", 12.5f, 2);
        makeRegistry(t, {&proto});
        Collectable& box = carry(t, proto);
        t.run(0.5f);
        // The prompt has to be seen first, otherwise its absence at the end would prove nothing.
        ASSERT_TRUE(t.promptShown());
        EXPECT_EQ(t.promptText(), "Place");
        s.shelf->Interact(t.player());
        // One second covers the slower case: two shirts 0.3 s apart.
        t.run(1.0f);
        EXPECT_EQ(box.RemainingItems(), 0);
        EXPECT_FALSE(t.promptShown()) << t.promptText();
    }
}

// The shelf save through a real restart of the preference store.
struct SavedStore {
    // The folder lives as long as the SavedStore, so every run in one test opens the same files.
    TempDir dir;

    // Each call is one session of the game: a new world, preferences opened before build makes any
    // shelf, some running time, then quit. The world is destroyed on return, so the next call sees
    // just what reached the folder. A failed assertion inside build or run leaves that function
    // alone, and the calling test goes on.
    template <class Build> void run(Build build, float seconds = 0.5f) {
        GameTestWorld t;
        ASSERT_TRUE(t.world.system<Prefs>().open(dir.path()));
        build(t);
        t.run(seconds);
        t.world.applicationQuit();
    }
};

TEST(ShelfSave, clothItemsWithPriceAndProfitComeBackAfterARestart) {
    SavedStore store;
    store.run([](GameTestWorld& t) {
        TestShelf s = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
        Collectable& shirts = makeBoxTemplate<ClothBox>(t, 10, "T-Shirt", "Clothes", 12.5f, 3);
        makeRegistry(t, {&shirts});
        t.step();
        // The price of 25 differs from the template's 12.5, so finding 25 after the restart shows
        // that it came from the save and not from the template.
        s.shelf->itemInfo = ItemInfo{10, "T-Shirt", "Clothes", 25.0f, ""};
        s.shelf->itemProfit = 20.0f;
        s.shelf->PlaceOnShelfFromStotage(shirts, 3);
    });
    store.run([](GameTestWorld& t) {
        // The key is the store name followed directly by the shelf name. The whole text is
        // compared, so renaming or reordering a field fails here, before it could make existing
        // saves unreadable.
        const std::string saved = t.world.system<Prefs>().getString("StoreShelf1");
        EXPECT_EQ(
            saved,
            R"({"target":[{"itemInfo":{"ID":10,"itemName":"T-Shirt","shelfType":"Clothes","price":25.0,)"
            R"("description":""},"itemProfit":20.0,"itemCount":3}]})");
        TestShelf s = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
        Collectable& shirts = makeBoxTemplate<ClothBox>(t, 10, "T-Shirt", "Clothes", 12.5f, 3);
        makeRegistry(t, {&shirts});
        t.step();
        // All three are back after a single step; a restore does not use the 0.3 s spacing of hand
        // placing.
        EXPECT_EQ(s.shelf->ItemCount(), 3);
        EXPECT_FLOAT_EQ(s.shelf->itemInfo.price, 25.0f);
        EXPECT_FLOAT_EQ(s.shelf->itemProfit, 20.0f);
        EXPECT_EQ(s.priceText->text, "$25");
        EXPECT_TRUE(s.tag->gameObject().activeSelf());
        EXPECT_TRUE(t.world.system<Analytics>().events().empty()); // a restore is silent
    });
}

TEST(ShelfSave, aPriceSetOnTheTagIsInTheSaveAfterItsFrameWithoutAQuit) {
    GameTestWorld t;
    TempDir dir;
    Prefs& prefs = t.world.system<Prefs>();
    ASSERT_TRUE(prefs.open(dir.path()));
    TestShelf s = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
    Collectable& shirts = makeBoxTemplate<ClothBox>(t, 10, "T-Shirt", "Clothes", 12.5f, 3);
    makeRegistry(t, {&shirts});
    t.step();
    s.shelf->itemInfo = ItemInfo{10, "T-Shirt", "Clothes", 12.5f, ""};
    s.shelf->PlaceOnShelfFromStotage(shirts, 3);
    s.tag->SetPrice(15.0f, 20.0f);
    t.step();
    std::vector<ShelfInfo> records;
    Serialization<ShelfInfo> saved(records);
    ASSERT_TRUE(JsonRecord::fromJson(prefs.getString("StoreShelf1"), saved));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FLOAT_EQ(records[0].itemInfo.price, 15.0f);
    EXPECT_FLOAT_EQ(records[0].itemProfit, 20.0f);
    EXPECT_EQ(records[0].itemCount, 3);
}

TEST(ShelfSave, twoTvsOfOneIdAreOneRecordAndARestoredTvCannotBePickedUp) {
    SavedStore store;
    store.run([](GameTestWorld& t) {
        TestShelf s = makeShelf(t, "Store", "TvShelf", "TV", 3);
        SmartTV& tv = makeBoxTemplate<SmartTV>(t, 7, "Smart TV", "TV", 300.0f, 1);
        t.world.createObject("Packaging", &tv.transform()).transform().setSiblingIndex(0);
        makeRegistry(t, {&tv});
        t.step();
        // Only the price is set by hand. The ID of 7 found in the record comes from the placing,
        // which also leaves 360 in place of the template's 300.
        s.shelf->itemInfo.price = 360.0f;
        s.shelf->PlaceOnShelfFromStotage(tv, 2);
    });
    store.run([](GameTestWorld& t) {
        std::vector<ShelfInfo> records;
        // The wrapper is built over records, so a successful fromJson fills that vector.
        Serialization<ShelfInfo> saved(records);
        ASSERT_TRUE(JsonRecord::fromJson(t.world.system<Prefs>().getString("StoreTvShelf"), saved));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].itemInfo.ID, 7);
        EXPECT_EQ(records[0].itemCount, 2);
        EXPECT_FLOAT_EQ(records[0].itemInfo.price, 360.0f);

        TestShelf s = makeShelf(t, "Store", "TvShelf", "TV", 3);
        SmartTV& tv = makeBoxTemplate<SmartTV>(t, 7, "Smart TV", "TV", 300.0f, 1);
        makeRegistry(t, {&tv});
        Interactor& player = t.player();
        t.step();
        ASSERT_EQ(s.shelf->ItemCount(), 2);
        SmartTV* restored = s.shelf->placedItems[0]->gameObject().getComponent<SmartTV>();
        ASSERT_NE(restored, nullptr);
        restored->Interact(player);
        EXPECT_FALSE(player.isPicked);
    });
}

TEST(ShelfSave, anEmptyShelfSavesOneRecordOfZeroAndStaysEmpty) {
    SavedStore store;
    store.run([](GameTestWorld& t) {
        makeShelf(t, "Store", "Shelf1", "Clothes", 4);
        t.step();
    });
    store.run([](GameTestWorld& t) {
        // An empty shelf still writes a record, with a count of 0, instead of leaving the key
        // unset.
        EXPECT_NE(t.world.system<Prefs>().getString("StoreShelf1").find(R"("itemCount":0)"),
                  std::string::npos);
        TestShelf s = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
        t.step();
        EXPECT_TRUE(s.shelf->IsEmpty());
        EXPECT_FALSE(s.tag->gameObject().activeSelf());
    });
}

TEST(ShelfSave, badSavesLeaveTheShelfSafeAndOtherShelvesUntouched) {
    struct Case {
        const char* name;
        const char* save;
        int expectCount;
    };
    // A count of 2000000000 fits an int and is cut to the 4 places of the shelf, while 1e300 fits
    // no int and restores nothing, as does -5.
    const Case cases[] = {
        {"not JSON", "{\"target\":[", 0},
        {"wrong shape", "[1,2,3]", 0},
        {"a list of the wrong kind", "{\"target\":[\"x\"]}", 0},
        {"negative count", R"({"target":[{"itemInfo":{"ID":10},"itemCount":-5}]})", 0},
        {"huge count", R"({"target":[{"itemInfo":{"ID":10},"itemCount":2000000000}]})", 4},
        {"count beyond an int", R"({"target":[{"itemInfo":{"ID":10},"itemCount":1e300}]})", 0},
        {"unknown ID", R"({"target":[{"itemInfo":{"ID":999},"itemCount":2}]})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTestWorld t;
        Prefs& prefs = t.world.system<Prefs>();
        prefs.setString("StoreShelf1", c.save);
        const std::string good = R"({"target":[{"itemInfo":{"ID":10,"itemName":"T-Shirt"},"itemCount":2}]})";
        prefs.setString("StoreShelf2", good);
        TestShelf bad = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
        TestShelf other = makeShelf(t, "Store", "Shelf2", "Clothes", 4, {3, 0, 2});
        Collectable& shirts = makeBoxTemplate<ClothBox>(t, 10, "T-Shirt", "Clothes", 12.5f, 3);
        makeRegistry(t, {&shirts});
        t.step();
        EXPECT_EQ(bad.shelf->ItemCount(), c.expectCount);
        EXPECT_EQ(other.shelf->ItemCount(), 2);
        // The good save has no price, description or profit, so finding it unchanged also shows
        // that restoring did not write it out again in full.
        EXPECT_EQ(prefs.getString("StoreShelf2"), good);
    }
}

} // namespace

namespace {

// A save the shelf cannot apply (text it cannot read, goods no box template has) is left as it
// is by the next save, so a catalog put right brings the goods back.
TEST(ShelfSave, aSaveTheShelfCannotApplyIsKeptAsItIs) {
    const char* cases[] = {
        "{\"target\":[",
        R"({"target":[{"itemInfo":{"ID":999,"itemName":"Lamp"},"itemProfit":5.0,"itemCount":2}]})",
    };
    for (const char* save : cases) {
        SCOPED_TRACE(save);
        GameTestWorld t;
        Prefs& prefs = t.world.system<Prefs>();
        prefs.setString("StoreShelf1", save);
        TestShelf s = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
        t.step();
        // Pause and quit are both raised, so a save made at either moment has to leave the text
        // alone.
        t.world.applicationPause(true);
        t.world.applicationQuit();
        EXPECT_TRUE(s.shelf->IsEmpty());
        EXPECT_EQ(prefs.getString("StoreShelf1"), save);
    }
}

TEST(ShelfSave, goodsPlacedOnAShelfWithUnknownSavedGoodsKeepThoseInTheSave) {
    GameTestWorld t;
    Prefs& prefs = t.world.system<Prefs>();
    prefs.setString("StoreShelf1", R"({"target":[{"itemInfo":{"ID":999},"itemCount":2}]})");
    TestShelf s = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
    Collectable& shirts = makeBoxTemplate<ClothBox>(t, 10, "T-Shirt", "Clothes", 12.5f, 1);
    makeRegistry(t, {&shirts});
    carry(t, shirts);
    t.step();
    s.shelf->Interact(t.player());
    t.step();
    // The preference is read with no pause or quit before it, so placing the shirt has already
    // written the save. The goods now on the shelf come first and the unknown record follows with
    // its count of 2.
    std::vector<ShelfInfo> records;
    Serialization<ShelfInfo> saved(records);
    ASSERT_TRUE(JsonRecord::fromJson(prefs.getString("StoreShelf1"), saved));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].itemInfo.ID, 10);
    EXPECT_EQ(records[1].itemInfo.ID, 999);
    EXPECT_EQ(records[1].itemCount, 2);
}

TEST(ShelfSave, aDamagedRecordCostsThatRecordOnlyAndIsLoggedOnce) {
    GameTestWorld t;
    Prefs& prefs = t.world.system<Prefs>();
    // Of the four entries, three are damaged: an ID of 10.5, a bare string and a count of -1. The
    // second entry is good and gives the 2 items expected below.
    prefs.setString("StoreShelf1", R"({"target":[{"itemInfo":{"ID":10.5},"itemCount":1},)"
                                   R"({"itemInfo":{"ID":10,"itemName":"T-Shirt"},"itemCount":2},)"
                                   R"("x",{"itemInfo":{"ID":10},"itemCount":-1}]})");
    TestShelf s = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
    Collectable& shirts = makeBoxTemplate<ClothBox>(t, 10, "T-Shirt", "Clothes", 12.5f, 3);
    makeRegistry(t, {&shirts});
    t.step();
    EXPECT_EQ(s.shelf->ItemCount(), 2);
    // Lines are counted by the save's key, so one summary for the three records passes and a line
    // for each would not.
    int logged = 0;
    for (const LogLine& line : Log::lines())
        logged += line.text.find("StoreShelf1") != std::string::npos;
    EXPECT_EQ(logged, 1);
    EXPECT_TRUE(Log::contains("Shelf save 'StoreShelf1' holds 3 damaged record(s); they are left out"));
}

TEST(ShelfSave, anEmptyShelfRestoresWithoutALogLine) {
    GameTestWorld t;
    // No registry is made, so ID 0 has no template here. A count of 0 must still pass as an empty
    // shelf and not be reported as unknown goods.
    t.world.system<Prefs>().setString(
        "StoreShelf1", R"({"target":[{"itemInfo":{"ID":0,"itemName":""},"itemProfit":0.0,"itemCount":0}]})");
    makeShelf(t, "Store", "Shelf1", "Clothes", 4);
    t.step();
    EXPECT_TRUE(Log::lines().empty());
}

} // namespace

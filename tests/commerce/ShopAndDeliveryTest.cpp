#include "InterAdCounter.h"
#include "StockFixtures.h"

#include "ads/InterAd.h"
#include "commerce/Coins.h"
#include "commerce/ManageCoins.h"
#include "commerce/ManageDelivery.h"
#include "commerce/OnlineStoreManager.h"
#include "commerce/Product.h"
#include "core/DayLedger.h"
#include "core/GamePrefs.h"
#include "platform/JsonRecord.h"
#include "platform/TempDir.h"
#include "platform/services/Analytics.h"

#include "platform/Registered.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Builds an inactive row for the laptop to copy. The labels are children of the row, so a copy
// brings its own labels along, and the template itself stays hidden.
Product& rowTemplate(GameTestWorld& t, const std::string& name, Transform& parent) {
    GameObject& row = t.object(name, &parent);
    Product& product = row.addComponent<Product>();
    product.nameText = t.object("Name", &row.transform()).addComponent<Label>();
    product.unitPriceText = t.object("BoxPrice", &row.transform()).addComponent<Label>();
    product.quantityText = t.object("Quantity", &row.transform()).addComponent<Label>();
    product.totalPriceText = t.object("Total", &row.transform()).addComponent<Label>();
    row.setActive(false);
    return product;
}

struct Shop : GameTestWorld {
    OnlineStoreManager* laptop = nullptr;
    ManageDelivery* delivery = nullptr;
    Label* cartTotal = nullptr;
    InterAdCounter* ads = nullptr;
    Transform* dropOff = nullptr;

    explicit Shop(const std::filesystem::path* dataDir = nullptr) {
        if (dataDir) world.system<Prefs>().open(*dataDir);
        Collectable& phones = makeBoxTemplate<MobilePhones>(*this, 4, "Mobile Phone", "Phone", 12.5f, 4);
        phones.gameObject().setTag("Weapon");
        Collectable& shirts = makeBoxTemplate<ClothBox>(*this, 9, "T-Shirt", "Clothes", 10.0f, 2);
        makeRegistry(*this, {&phones, &shirts});

        GameObject& money = object("Money");
        money.addComponent<ManageCoins>();
        ads = &object("InterAd").addComponent<InterAdCounter>();
        world.system<Registered<InterAdPlayer>>().object = *ads;

        GameObject& ui = object("LaptopUI");
        GameObject& panel = object("StorePanel", &ui.transform());
        GameObject& listA = object("Electronics", &panel.transform());
        GameObject& listB = object("Everyday", &panel.transform());
        laptop = &interactable<OnlineStoreManager>("Laptop", {0, 0, 2});
        laptop->onlineProductWeapon = rowTemplate(*this, "RowA", ui.transform());
        laptop->onlineProductAmmo = rowTemplate(*this, "RowB", ui.transform());
        laptop->contentTransformWeapon = listA.transform();
        laptop->contentTransformAmmo = listB.transform();
        laptop->storePanel = panel;
        panel.setActive(false);
        cartTotal = &object("CartTotal", &panel.transform()).addComponent<Label>();
        laptop->totalPriceText = *cartTotal;

        GameObject& deliveries = object("Delivery");
        delivery = &deliveries.addComponent<ManageDelivery>();
        dropOff = &object("DropOff", &deliveries.transform(), {-4, 0, -2}).transform();
        delivery->deliveryPosition = *dropOff;
        GameObject& timerPanel = object("DeliveryPanel");
        timerPanel.setActive(false);
        delivery->deliveryPanel = timerPanel;
        delivery->timerText = object("Timer", &timerPanel.transform()).addComponent<Label>();
        delivery->deliveryChargesText = object("Charge", &timerPanel.transform()).addComponent<Label>();
        delivery->deliveryNoti = object("Arrived");
        delivery->deliveryNoti->setActive(false);
        player();
        step(2);
    }

    // List 0 is the tagged one and any other number means the second. The row must exist, as the
    // result is not checked for null.
    Product& row(int list, int index) {
        Transform* content =
            (list == 0 ? laptop->contentTransformWeapon : laptop->contentTransformAmmo).get();
        return *content->child(index)->gameObject().getComponent<Product>();
    }
    size_t waiting() const { return delivery->waitingBoxes().size(); }
    // The rows first run when the panel is first shown.
    void openLaptop() {
        // Interact shows the panel, and the step after it gives the new rows the first frame in
        // which they fill in ID, price and texts.
        laptop->Interact(player());
        step();
    }
};

TEST(LaptopShop, rowsAreBuiltFromTheTemplatesAndPriceWholeBoxes) {
    Shop s;
    s.openLaptop();
    ASSERT_EQ(s.laptop->contentTransformWeapon->childCount(), 1);
    ASSERT_EQ(s.laptop->contentTransformAmmo->childCount(), 1);
    Product& phones = s.row(0, 0);
    EXPECT_EQ(phones.itemID, 4);
    EXPECT_EQ(phones.nameText->text, "Mobile Phone");
    EXPECT_FLOAT_EQ(phones.boxPrice, 50.0f);
    EXPECT_EQ(phones.unitPriceText->text, "$50");
    phones.QuantityChanged(+1);
    phones.QuantityChanged(+1);
    EXPECT_EQ(phones.totalPriceText->text, "$150");
    EXPECT_EQ(phones.quantityText->text, "3");
    // Each row is named by its goods, so automation reaches every one by path.
    EXPECT_EQ(phones.gameObject().name(), "Mobile Phone Row");
    EXPECT_EQ(s.row(1, 0).gameObject().name(), "T-Shirt Row");
    EXPECT_EQ(s.world.find("LaptopUI/StorePanel/Everyday/T-Shirt Row"), &s.row(1, 0).gameObject());
}

TEST(LaptopShop, quantitiesStopAtZeroAndAddingZeroStillRecordsTheEvent) {
    Shop s;
    s.openLaptop();
    Product& phones = s.row(0, 0);
    // The first call goes from 1 to 0 and the second is refused. Adding zero boxes puts no ID in
    // the cart, but the event is still recorded, with the quantity 0 at the start of its name.
    phones.QuantityChanged(-1);
    EXPECT_EQ(phones.itemQuantity, 0);
    phones.QuantityChanged(-1);
    EXPECT_EQ(phones.itemQuantity, 0);
    phones.AddToCartButton();
    EXPECT_TRUE(s.laptop->productID.empty());
    EXPECT_FLOAT_EQ(s.laptop->totalPrice, 0.0f);
    ASSERT_FALSE(s.world.system<Analytics>().events().empty());
    EXPECT_EQ(s.world.system<Analytics>().events().back().name, "0_Mobile Phone_AddedToCart");
}

TEST(LaptopShop, theCartIsDeliveredExactlyAndPaidFromTheBalance) {
    Shop s;
    std::vector<int32_t> received;
    EventToken token =
        OnlineStoreManager::itemsToDeliver.subscribe([&](std::vector<int32_t>& ids) { received = ids; });
    s.openLaptop();
    EXPECT_TRUE(s.laptop->storePanel->activeSelf());
    EXPECT_TRUE(OnlineStoreManager::isOnline);
    EXPECT_EQ(s.instruction(), "Buy Items For Store Using Laptop.");
    Product& phones = s.row(0, 0);
    phones.QuantityChanged(+1);
    phones.AddToCartButton(); // 2 boxes of ID 4
    Product& shirts = s.row(1, 0);
    shirts.AddToCartButton(); // 1 box of ID 9
    EXPECT_EQ(s.laptop->productID, (std::vector<int32_t>{4, 4, 9}));
    EXPECT_EQ(s.cartTotal->text, "$120");
    s.laptop->Buy();
    OnlineStoreManager::itemsToDeliver.unsubscribe(token);
    EXPECT_EQ(received, (std::vector<int32_t>{4, 4, 9}));
    EXPECT_TRUE(s.laptop->productID.empty());
    EXPECT_EQ(s.cartTotal->text, "$0");
    EXPECT_FALSE(s.laptop->storePanel->activeSelf());
    EXPECT_FALSE(OnlineStoreManager::isOnline);
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 1180.0f);
    EXPECT_EQ(DayLedger::today().spent, Money::fromWholeDollars(120));
    EXPECT_EQ(DayLedger::goodsEver().bought, 2 * 4 + 2); // phones come four to a box, shirts two
}

TEST(LaptopShop, aPurchaseItsGoodsAndTheDaysSpendingSurviveAKillTogether) {
    TempDir dir;
    {
        Shop s(&dir.path());
        s.openLaptop(); // the rows learn their goods
        s.laptop->AddToCart(s.row(0, 0), 50.0f, 1);
        s.laptop->Buy();
        s.step(); // the frame ends and commits; the process dies before the next one
    }
    GameTestWorld t;
    t.world.system<Prefs>().open(dir.path());
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 1250.0f);
    EXPECT_EQ(DayLedger::today().spent, Money::fromWholeDollars(50));
    EXPECT_EQ(DayLedger::goodsEver().bought, 4);
}

TEST(LaptopShop, negativeOrOverflowingQuantitiesAndRowsThatNeverShowedSellNothing) {
    Shop s;
    s.openLaptop();
    Product& phones = s.row(0, 0);
    // 1 - 5 would be -4. The change is refused as a whole and not cut to zero, so the quantity
    // stays 1.
    phones.QuantityChanged(-5); // below none
    EXPECT_EQ(phones.itemQuantity, 1);
    // 1 plus the largest int overflows, which is undefined for signed numbers, so the range must
    // be checked before adding.
    phones.QuantityChanged(std::numeric_limits<int>::max()); // would wrap
    EXPECT_EQ(phones.itemQuantity, 1);
    s.laptop->AddToCart(phones, -100.0f, 1);
    s.laptop->AddToCart(phones, 50.0f, -3);
    s.laptop->AddToCart(phones, std::numeric_limits<float>::infinity(), 1);
    EXPECT_TRUE(s.laptop->productID.empty());
    EXPECT_FLOAT_EQ(s.laptop->totalPrice, 0.0f);

    // A copy of the inactive template never gets a first frame, so its ID and price are not filled
    // in. Adding it must put nothing in the cart, and buying an empty cart must cost nothing.
    GameObject& hidden = s.world.instantiate(s.laptop->onlineProductWeapon->gameObject());
    hidden.getComponent<Product>()->AddToCartButton(); // never started: no goods, no price
    s.laptop->Buy();
    EXPECT_TRUE(s.laptop->productID.empty());
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 1300.0f);
}

TEST(LaptopShop, notEnoughMoneyKeepsTheCartAndTheTotalShowsWholeDollars) {
    Shop s;
    _GamePrefs::SetCoins(10.0f);
    Product& phones = s.row(0, 0);
    // The amount is for the whole order and not for each box, as three times 149.99 would show as
    // $449. The label cuts off the cents and does not round up to $150.
    s.laptop->AddToCart(phones, 149.99f, 3);
    EXPECT_EQ(s.cartTotal->text, "$149");
    s.laptop->Buy();
    EXPECT_EQ(s.laptop->productID.size(), 3u);
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 10.0f);
}

TEST(LaptopShop, everySecondClosingAsksForAnInterstitialAndTheCartSurvives) {
    Shop s;
    s.laptop->AddToCart(s.row(0, 0), 50.0f, 1);
    s.laptop->Interact(s.player());
    s.laptop->Close();
    // The first closing asks for no ad and the second does. The cart is left alone by closing, so
    // the one box is still in it at the end.
    EXPECT_EQ(s.ads->shown, 0);
    s.laptop->Interact(s.player());
    s.laptop->Close();
    EXPECT_EQ(s.ads->shown, 1);
    EXPECT_EQ(s.laptop->productID.size(), 1u);
    EXPECT_FALSE(s.laptop->storePanel->activeSelf());
}

TEST(Delivery, sixBoxesCountDownThenFourArriveAndTheRestFollowAsRoomIsMade) {
    Shop s;
    std::vector<int32_t> bought{4, 4, 4, 9, 9, 9};
    OnlineStoreManager::itemsToDeliver.raise(bought);
    EXPECT_TRUE(s.delivery->deliveryPanel->activeSelf());
    EXPECT_EQ(s.delivery->timerText->text, "Next Delivery In 30");
    EXPECT_EQ(s.delivery->deliveryChargesText->text, "$10");
    // The countdown takes 30 s of world time. After 10 s it shows 20, and 20.05 s later it has
    // just run out.
    s.run(10.0f);
    EXPECT_EQ(s.delivery->timerText->text, "Next Delivery In 20");
    EXPECT_EQ(s.waiting(), 0u);
    s.run(20.05f);
    EXPECT_EQ(s.waiting(), 1u); // the first at once, then one every 0.25 s
    // Three more boxes follow at 0.25, 0.5 and 0.75 s. Four is the limit at the drop-off, so 6 - 4
    // = 2 IDs stay in the queue.
    s.run(0.8f);
    EXPECT_EQ(s.waiting(), 4u);
    EXPECT_EQ(s.delivery->productID.size(), 2u);
    EXPECT_FALSE(s.delivery->deliveryPanel->activeSelf());
    EXPECT_TRUE(s.delivery->deliveryNoti->activeSelf());
    EXPECT_EQ(s.instruction(), "Items Are Deliverd Outside Store, Pick And Place Items On Shelf.");

    // Carry one away: the loop brings the next within about two seconds.
    Collectable* box = s.dropOff->child(0)->gameObject().getComponent<Collectable>();
    // Picking the box up takes it off the drop-off at once, which is what makes room for the next.
    box->Interact(s.player());
    EXPECT_EQ(s.waiting(), 3u);
    s.run(2.1f);
    EXPECT_EQ(s.waiting(), 4u);
    EXPECT_EQ(s.delivery->productID.size(), 1u);
}

// Boxes put out at one point land inside one another and the physics flings them off the mat:
// each goes down at a place of its own on the drop-off, and one carried off frees its place.
TEST(Delivery, eachWaitingBoxGoesDownAtAPlaceOfItsOwn) {
    Shop s;
    std::vector<int32_t> bought{4, 9, 4, 9, 4};
    OnlineStoreManager::itemsToDeliver.raise(bought);
    s.delivery->InstantDelivery();
    s.run(0.05f); // put out, not yet fallen far (this drop-off has no ground)
    auto expectApart = [&](const char* when) {
        SCOPED_TRACE(when);
        std::vector<Vec3> at;
        for (Transform* box : s.dropOff->children())
            at.push_back(box->position());
        for (size_t i = 0; i < at.size(); ++i) {
            EXPECT_LE(std::hypot(at[i].x - s.dropOff->position().x, at[i].z - s.dropOff->position().z), 1.0f);
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(std::hypot(at[i].x - at[j].x, at[i].z - at[j].z), 0.45f) << i << " and " << j;
        }
    };
    s.run(1.0f);
    ASSERT_EQ(s.waiting(), 4u);
    expectApart("four put out");
    s.dropOff->child(1)->gameObject().getComponent<Collectable>()->Interact(s.player());
    s.run(2.5f);
    ASSERT_EQ(s.waiting(), 4u);
    expectApart("the fifth where the second was");
}

TEST(Delivery, aBoxThatFellOutOfTheWorldIsSetDownAtTheDropOffAgain) {
    Shop s;
    std::vector<int32_t> bought{4};
    OnlineStoreManager::itemsToDeliver.raise(bought);
    s.delivery->InstantDelivery();
    s.run(0.5f);
    ASSERT_EQ(s.waiting(), 1u);
    Transform& box = *s.dropOff->child(0);
    // Pushed through the ground by its neighbours (held still here: this drop-off has no ground).
    if (Rigidbody* body = box.gameObject().getComponent<Rigidbody>()) body->isKinematic = true;
    box.setPosition({-4, -60, -2});
    s.run(2.1f);
    EXPECT_NEAR(box.position().y, s.dropOff->position().y + 0.5f, 0.01f);
    EXPECT_EQ(s.waiting(), 1u);
}

TEST(Delivery, withFourWaitingThereIsNoCountdown) {
    Shop s;
    std::vector<int32_t> first{4, 4, 4, 4};
    OnlineStoreManager::itemsToDeliver.raise(first);
    // Paying for instant delivery skips the 30 s, so the four boxes fill the drop-off in little
    // more than a second.
    s.delivery->InstantDelivery();
    s.run(1.2f);
    ASSERT_EQ(s.waiting(), 4u);
    // The panel is hidden by hand, so that a countdown started by the next order would be seen to
    // open it again. stopLoop must stay false, because the running loop brings the fifth box once
    // there is room.
    s.delivery->deliveryPanel->setActive(false);
    std::vector<int32_t> more{9};
    OnlineStoreManager::itemsToDeliver.raise(more);
    EXPECT_FALSE(s.delivery->deliveryPanel->activeSelf());
    EXPECT_FALSE(s.delivery->stopLoop);
}

TEST(Delivery, instantDeliveryNeedsTheCharge) {
    Shop s;
    _GamePrefs::SetCoins(9.0f);
    std::vector<int32_t> bought{4};
    OnlineStoreManager::itemsToDeliver.raise(bought);
    s.delivery->InstantDelivery();
    s.step();
    EXPECT_EQ(s.waiting(), 0u);
    EXPECT_TRUE(s.delivery->deliveryPanel->activeSelf());
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 9.0f);
    EXPECT_EQ(DayLedger::today().spent, Money::fromWholeDollars(0));
    _GamePrefs::SetCoins(10.0f);
    s.delivery->InstantDelivery();
    s.step();
    EXPECT_EQ(s.waiting(), 1u);
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 0.0f);
    EXPECT_EQ(DayLedger::today().spent, Money::fromWholeDollars(10));
}

TEST(Delivery, waitingAndQueuedBoxesComeBackAtOnceAfterARestart) {
    TempDir dir;
    {
        Shop s(&dir.path());
        std::vector<int32_t> first{4, 4, 9};
        OnlineStoreManager::itemsToDeliver.raise(first);
        s.delivery->InstantDelivery();
        s.run(1.0f);
        ASSERT_EQ(s.waiting(), 3u);
        s.delivery->stopLoop = true; // keep the rest queued while it counts down
        std::vector<int32_t> more{9, 4};
        OnlineStoreManager::itemsToDeliver.raise(more);
        s.step();
        s.world.applicationQuit();
        // Waiting boxes are saved first and queued ones after them, in one list: 4, 4, 9 from the
        // drop-off and then 9, 4.
        EXPECT_EQ(s.world.system<Prefs>().getString("ManageDelivery"), R"({"target":[4,4,9,9,4]})");
    }
    Shop s(&dir.path());
    // After a restart there is no countdown. Boxes come at about 0, 0.25, 0.5 and 0.75 s until
    // four are waiting, and the last ID of the save stays queued.
    s.run(0.8f);
    EXPECT_EQ(s.waiting(), 4u);
    EXPECT_FALSE(s.delivery->deliveryPanel->activeSelf());
    EXPECT_EQ(s.delivery->productID, (std::vector<int32_t>{4}));
}

TEST(Delivery, anIdNoTemplateHasIsHeldBackAndStaysInTheSave) {
    Shop s;
    std::vector<int32_t> bought{77, 4};
    OnlineStoreManager::itemsToDeliver.raise(bought);
    s.delivery->InstantDelivery();
    // Time for more than two deliveries, so the unknown ID in front must not block the box behind
    // it. It is kept, and the save lists the waiting box first and the held ID after it.
    s.run(0.6f);
    EXPECT_EQ(s.waiting(), 1u);
    EXPECT_TRUE(Log::contains("No box template has ID 77; that delivery is held back"));
    EXPECT_EQ(s.world.system<Prefs>().getString("ManageDelivery"), R"({"target":[4,77]})");
}

// ---- What is paid for is saved in the frame it changes -------------------------------------------

// A value as the file holds it now, read through a connection of its own, as a restarted game
// after a kill would read it (the running store's pending changes are not in it).
std::string onDisk(const std::filesystem::path& dir, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2((dir / Prefs::kFileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the key, so the binding does not
        // depend on the string's lifetime.
        sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(select) == SQLITE_ROW)
            if (const unsigned char* text = sqlite3_column_text(select, 0))
                value = reinterpret_cast<const char*>(text);
        // The statement has to be finalized before the connection is closed, because sqlite3_close
        // refuses while statements are open.
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return value;
}

// T-shirts (ID 9, two to a box, $20 a box) the file accounts for: boxes pending or lying anywhere,
// what is left in opened boxes, and what is on the shelf.
int shirtsOnDisk(const std::filesystem::path& dir) {
    // A box is in one of the three places at a time, so the sum must not change as shirts move. A
    // key that cannot be read adds nothing. Opened boxes are counted without a look at their ID,
    // so callers may open shirt boxes only.
    int shirts = 0;
    std::vector<int32_t> boxes;
    Serialization<int32_t> boxList(boxes);
    if (JsonRecord::fromJson(onDisk(dir, "ManageDelivery"), boxList))
        shirts += 2 * int(std::count(boxes.begin(), boxes.end(), 9));
    std::vector<OpenBox> opened;
    Serialization<OpenBox> openList(opened);
    if (JsonRecord::fromJson(onDisk(dir, "OpenBoxes"), openList))
        for (const OpenBox& box : opened)
            shirts += box.itemCount;
    std::vector<ShelfInfo> shelf;
    Serialization<ShelfInfo> shelfList(shelf);
    if (JsonRecord::fromJson(onDisk(dir, "StoreShelf1"), shelfList))
        for (const ShelfInfo& record : shelf)
            shirts += record.itemInfo.ID == 9 ? record.itemCount : 0;
    return shirts;
}

int shirtsPaidOnDisk(const std::filesystem::path& dir) {
    const std::string coins = onDisk(dir, "Coins");
    // Without a saved balance nothing has been spent. With 1260 on disk, 40 / 20 = 2 boxes, which
    // is 4 shirts. This holds only while money goes into shirts alone: the $10 delivery charge
    // would be taken for goods.
    const float spent = 1300.0f - (coins.empty() ? 1300.0f : std::stof(coins));
    return 2 * int(std::lround(spent / 20.0f));
}

TEST(PaidGoodsSave, afterEveryFrameTheFileHoldsTheShirtsItsMoneyPaidFor) {
    TempDir dir;
    Shop s(&dir.path());
    // A short countdown stands in for instant delivery, whose charge would upset the count of
    // shirts paid for.
    s.delivery->deliveryTime = 1.0f;
    TestShelf shelf = makeShelf(s, "Store", "Shelf1", "Clothes", 3, {0, 0, 1.5f});
    s.step();
    int frames = 0;
    auto play = [&](float seconds) {
        // The small margin keeps rounding in the summed frame times from adding one frame too
        // many. The file is checked after each frame, so goods and money must be saved in the same
        // one. A failed ASSERT leaves only this lambda and not the test.
        for (const double end = s.world.time().unscaledTime + seconds;
             s.world.time().unscaledTime < end - 1e-6;) {
            s.step();
            ++frames;
            ASSERT_EQ(shirtsOnDisk(dir.path()), shirtsPaidOnDisk(dir.path())) << "after frame " << frames;
        }
    };
    s.openLaptop();
    Product& shirts = s.row(1, 0);
    shirts.QuantityChanged(+1);
    shirts.AddToCartButton(); // two boxes
    s.laptop->Buy();
    play(2.0f);
    ASSERT_EQ(s.waiting(), 2u);
    Collectable* box = s.dropOff->child(0)->gameObject().getComponent<Collectable>();
    box->Interact(s.player());
    play(0.5f);
    s.world.applicationPause(true); // carried while paused, then killed: still in the file
    s.world.applicationPause(false);
    play(0.1f);
    shelf.shelf->Interact(s.player());
    // Shirts move to the shelf over time, so this checks the file while some are already placed
    // and others are still in the box.
    play(1.0f);
    ASSERT_EQ(shelf.shelf->ItemCount(), 2);
    s.player().Throw(); // the empty box
    box = s.dropOff->child(0)->gameObject().getComponent<Collectable>();
    box->Interact(s.player());
    play(0.2f);
    shelf.shelf->Interact(s.player()); // one fits, one stays in the box
    play(1.0f);
    EXPECT_EQ(shelf.shelf->ItemCount(), 3);
    // Two boxes make 4 shirts: 3 on the full shelf and 1 in the opened box.
    EXPECT_EQ(shirtsOnDisk(dir.path()), 4);
}

TEST(PaidGoodsSave, carriedThrownAndOpenedBoxesComeBackAtTheDropOffAfterAQuit) {
    TempDir dir;
    {
        Shop s(&dir.path());
        TestShelf shelf = makeShelf(s, "Store", "Shelf1", "Clothes", 3, {0, 0, 1.5f});
        std::vector<int32_t> bought{9, 9, 9};
        OnlineStoreManager::itemsToDeliver.raise(bought);
        // The charge is paid here, which is fine because this test compares goods only and not
        // money.
        s.delivery->InstantDelivery();
        s.run(1.0f);
        ASSERT_EQ(s.waiting(), 3u);
        // The next box is always child 0, since the one before it has left the drop-off. The step
        // lets the pick-up finish its frame.
        auto carryNext = [&] {
            s.dropOff->child(0)->gameObject().getComponent<Collectable>()->Interact(s.player());
            s.step();
        };
        carryNext();
        shelf.shelf->Interact(s.player());
        s.run(1.0f);
        s.player().Throw(); // empty: into the world, not saved
        carryNext();
        shelf.shelf->Interact(s.player());
        s.run(1.0f); // one placed, the shelf is full: one left in the box
        s.player().Throw();
        carryNext(); // a full box, carried when the game quits
        // Of 6 shirts, 3 are on the shelf. The carried box is saved as a whole box and the
        // half-empty one with its single shirt, while the empty box is in neither list.
        s.world.applicationQuit();
        EXPECT_EQ(s.world.system<Prefs>().getString("ManageDelivery"), R"({"target":[9]})");
        EXPECT_EQ(s.world.system<Prefs>().getString("OpenBoxes"), R"({"target":[{"ID":9,"itemCount":1}]})");
    }
    Shop s(&dir.path());
    s.run(1.0f);
    ASSERT_EQ(s.waiting(), 2u);
    int shirts = 0;
    for (Collectable* box : s.dropOff->gameObject().getComponentsInChildren<Collectable>())
        shirts += int(box->insideObjects.size());
    // The new shop has no shelf, so only the boxes are counted: 2 in the full one and 1 in the
    // opened one.
    EXPECT_EQ(shirts, 3);
}

// A save is never written by a component that has not read it: here the scene is left before its
// first frame, as a `load` right after start does.
TEST(PaidGoodsSave, aComponentLeftBeforeItsFirstFrameKeepsItsSave) {
    struct Case {
        const char* name;
        const char* key;
        std::function<GameObject&(GameTestWorld&)> build; // the object of the saving component
    };
    const Case cases[] = {
        {"deliveries", "ManageDelivery",
         [](GameTestWorld& t) -> GameObject& {
             return t.object("Saver").addComponent<ManageDelivery>().gameObject();
         }},
        {"shelf", "StoreSaver",
         [](GameTestWorld& t) -> GameObject& {
             return makeShelf(t, "Store", "Saver", "Clothes", 2).shelf->gameObject();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTestWorld t;
        Prefs& prefs = t.world.system<Prefs>();
        const std::string saved =
            std::string(c.key) == "ManageDelivery"
                ? R"({"target":[4,9]})"
                : R"({"target":[{"itemInfo":{"ID":10},"itemProfit":0.0,"itemCount":2}]})";
        prefs.setString(c.key, saved);
        // Switched off before any step, so the component never runs its first frame and never
        // reads its save. Its own lists are still empty, and writing them out would wipe the
        // stored goods.
        c.build(t).setActive(false);
        // Pausing and quitting are both moments when components save, so both are tried before the
        // text is compared.
        t.world.applicationPause(true);
        t.world.applicationQuit();
        EXPECT_EQ(prefs.getString(c.key), saved);
    }
}

TEST(PaidGoodsSave, aDamagedDeliveryEntryCostsThatEntryOnly) {
    // The log is shared between tests, so it is emptied to make sure the message found below was
    // written here.
    Log::clear();
    GameTestWorld t;
    Prefs& prefs = t.world.system<Prefs>();
    // Three entries cannot be IDs: "x" is no number, 10.5 is not whole, and 1e12 is beyond the
    // 32-bit limit of 2147483647. The good ones keep their order.
    prefs.setString("ManageDelivery", R"({"target":[4,"x",10.5,9,1e12]})");
    ManageDelivery& delivery = t.object("Delivery").addComponent<ManageDelivery>();
    // Set before the first frame, so the loaded IDs stay in the queue where the test can read
    // them.
    delivery.stopLoop = true;
    t.step();
    EXPECT_EQ(delivery.productID, (std::vector<int32_t>{4, 9}));
    EXPECT_TRUE(Log::contains("The delivery save holds 3 entries that are not box IDs; they are left out"));
}

} // namespace

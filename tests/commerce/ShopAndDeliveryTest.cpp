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

#include <gtest/gtest.h>

namespace {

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
        InterAd::showInterAd = *ads;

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

    Product& row(int list, int index) {
        Transform* content =
            (list == 0 ? laptop->contentTransformWeapon : laptop->contentTransformAmmo).get();
        return *content->child(index)->gameObject().getComponent<Product>();
    }
    size_t waiting() const { return delivery->waitingBoxes().size(); }
    // The rows first run when the panel is first shown.
    void openLaptop() {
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
}

TEST(LaptopShop, quantitiesStopAtZeroAndAddingZeroStillRecordsTheEvent) {
    Shop s;
    s.openLaptop();
    Product& phones = s.row(0, 0);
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
    EXPECT_FLOAT_EQ(DayLedger::today().spent, 120.0f);
}

TEST(LaptopShop, aPurchaseAndTheDaysSpendingSurviveAKillTogether) {
    TempDir dir;
    {
        Shop s(&dir.path());
        s.laptop->AddToCart(s.row(0, 0), 50.0f, 1);
        s.laptop->Buy();
        s.step(); // the frame ends and commits; the process dies before the next one
    }
    GameTestWorld t;
    t.world.system<Prefs>().open(dir.path());
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 1250.0f);
    EXPECT_FLOAT_EQ(DayLedger::today().spent, 50.0f);
}

TEST(LaptopShop, notEnoughMoneyKeepsTheCartAndTheTotalShowsWholeDollars) {
    Shop s;
    _GamePrefs::SetCoins(10.0f);
    Product& phones = s.row(0, 0);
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
    s.run(10.0f);
    EXPECT_EQ(s.delivery->timerText->text, "Next Delivery In 20");
    EXPECT_EQ(s.waiting(), 0u);
    s.run(20.05f);
    EXPECT_EQ(s.waiting(), 1u); // the first at once, then one every 0.25 s
    s.run(0.8f);
    EXPECT_EQ(s.waiting(), 4u);
    EXPECT_EQ(s.delivery->productID.size(), 2u);
    EXPECT_FALSE(s.delivery->deliveryPanel->activeSelf());
    EXPECT_TRUE(s.delivery->deliveryNoti->activeSelf());
    EXPECT_EQ(s.instruction(), "Items Are Deliverd Outside Store, Pick And Place Items On Shelf.");

    // Carry one away: the loop brings the next within about two seconds.
    Collectable* box = s.dropOff->child(0)->gameObject().getComponent<Collectable>();
    box->Interact(s.player());
    EXPECT_EQ(s.waiting(), 3u);
    s.run(2.1f);
    EXPECT_EQ(s.waiting(), 4u);
    EXPECT_EQ(s.delivery->productID.size(), 1u);
}

TEST(Delivery, withFourWaitingThereIsNoCountdown) {
    Shop s;
    std::vector<int32_t> first{4, 4, 4, 4};
    OnlineStoreManager::itemsToDeliver.raise(first);
    s.delivery->InstantDelivery();
    s.run(1.2f);
    ASSERT_EQ(s.waiting(), 4u);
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
    EXPECT_FLOAT_EQ(DayLedger::today().spent, 0.0f);
    _GamePrefs::SetCoins(10.0f);
    s.delivery->InstantDelivery();
    s.step();
    EXPECT_EQ(s.waiting(), 1u);
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 0.0f);
    EXPECT_FLOAT_EQ(DayLedger::today().spent, 10.0f);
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
        EXPECT_EQ(s.world.system<Prefs>().getString("ManageDelivery"), R"({"target":[4,4,9,9,4]})");
    }
    Shop s(&dir.path());
    s.run(0.8f);
    EXPECT_EQ(s.waiting(), 4u);
    EXPECT_FALSE(s.delivery->deliveryPanel->activeSelf());
    EXPECT_EQ(s.delivery->productID, (std::vector<int32_t>{4}));
}

TEST(Delivery, anIdNoTemplateHasIsSkippedWithAWarning) {
    Shop s;
    std::vector<int32_t> bought{77, 4};
    OnlineStoreManager::itemsToDeliver.raise(bought);
    s.delivery->InstantDelivery();
    s.run(0.6f);
    EXPECT_EQ(s.waiting(), 1u);
    EXPECT_TRUE(Log::contains("No box template has ID 77; that delivery is skipped"));
}

} // namespace

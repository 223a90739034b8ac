// The staff in the store scene: the cashier bills customers through the counter and the terminal
// while the player is elsewhere, the stocker carries delivered boxes to fitting shelves and bins
// them, and the roster hires by the store level and pays wages at the day's end.
#include "commerce/ManageCoins.h"
#include "commerce/ManageDelivery.h"
#include "core/DayLedger.h"
#include "core/GlobalFlags.h"
#include "core/Interactor.h"
#include "core/SavedKeys.h"
#include "daycycle/TimeManager.h"
#include "growth/StoreLevel.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Registered.h"
#include "platform/services/Analytics.h"
#include "scenes/store/StockedStore.h"
#include "scenes/store/StorePaths.h"
#include "staff/Cashier.h"
#include "staff/StaffRoster.h"
#include "staff/Stocker.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"
#include "stock/StoreAccess.h"
#include "store/CheckOutCounter.h"
#include "store/PaymentManager.h"
#include "store/StoreManger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct StaffedStore {
    World world{World::Config{1.0f / 30.0f, 3}};
    StaffRoster* roster = nullptr;
    CheckOutCounter* counter = nullptr;
    PaymentManager* terminal = nullptr;
    ManageDelivery* delivery = nullptr;

    StaffedStore() {
        loadStore(world);
        world.step(2);
        for (TimeManager* clock : world.findAll<TimeManager>())
            clock->realSecondsPerInGameMinute = 1e6f; // the day does not end during the test
        roster = world.findFirst<StaffRoster>(true);
        counter = world.findFirst<CheckOutCounter>(true);
        terminal = world.findFirst<PaymentManager>(true);
        delivery = world.findFirst<ManageDelivery>(true);
        if (StoreLevel* level = world.findFirst<StoreLevel>(true)) level->level = 10; // every job open
    }
    Interactor& player() { return *world.findFirst<Interactor>(); }
};

} // namespace

TEST(Staff, aCashierServesTenCustomersInCashAndCardToTheCentWhileThePlayerIsElsewhere) {
    StaffedStore s;
    ASSERT_TRUE(s.roster && s.counter && s.terminal);
    ASSERT_TRUE(s.roster->Hire(StaffRoster::kCashier));
    stockEveryShelf(s.world);
    const Money startBalance = ManageCoins::balance();
    Money billed, credited;
    int cash = 0, card = 0;
    EventToken bills = CheckOutCounter::receivePayment.subscribe([&](Customer&, Money total, bool isCash) {
        billed += total;
        (isCash ? cash : card) += 1;
    });
    EventToken sales = PaymentManager::saleCompleted.subscribe(
        [&](int32_t, int64_t cents) { credited += Money::fromCents(cents); });
    const size_t eventsBefore = s.world.system<Analytics>().events().size();
    dynamic_cast<StoreManger&>(*Registered<StoreRegistry>::current()).OpenStore(true);

    GameObject* changePanel = s.world.find(storepath::kChangePanel);
    GameObject* cardPanel = s.world.find(storepath::kCardPanel);
    int lastBilled = 0;
    double lastBillAt = -1.0, quickestGap = 1e9;
    for (int frame = 0; frame < 30 * 900 && DayLedger::today().customersServed < 10; ++frame) {
        s.world.step();
        if (frame % 300 == 0) stockEveryShelf(s.world);
        ASSERT_FALSE(changePanel && changePanel->activeInHierarchy())
            << "a payment panel on the player's screen";
        ASSERT_FALSE(cardPanel && cardPanel->activeInHierarchy()) << "a payment panel on the player's screen";
        ASSERT_FALSE(s.counter->isEquiped);
        if (s.counter->billedItems > lastBilled) {
            if (lastBillAt >= 0.0) quickestGap = std::min(quickestGap, s.world.time().time - lastBillAt);
            lastBillAt = s.world.time().time;
        }
        lastBilled = s.counter->billedItems;
    }
    CheckOutCounter::receivePayment.unsubscribe(bills);
    PaymentManager::saleCompleted.unsubscribe(sales);

    const DayLedger::Figures day = DayLedger::today();
    ASSERT_GE(day.customersServed, 10);
    EXPECT_GT(cash, 0);
    EXPECT_GT(card, 0);
    EXPECT_EQ(credited, day.revenue);
    EXPECT_EQ(ManageCoins::balance() - startBalance, day.revenue) << "the balance moved by the bills";
    // Every bill is paid to the cent but the one being paid when the loop stopped.
    EXPECT_LE(billed - credited, Money::fromWholeDollars(10000));
    EXPECT_GE(billed, credited);
    int paymentEvents = 0;
    const auto& events = s.world.system<Analytics>().events();
    for (size_t i = eventsBefore; i < events.size(); ++i)
        paymentEvents += events[i].name.rfind("Payment_Recieved_", 0) == 0;
    EXPECT_GE(paymentEvents, day.customersServed) << "the same events as a player's sale";
    EXPECT_GE(quickestGap, 0.9) << "a human pace: about a second an item";
    EXPECT_TRUE(s.player().gameObject().activeInHierarchy()) << "the player kept walking";
}

TEST(Staff, theCashierStepsAsideForThePlayerAndComesBackWhenTheyLeave) {
    StaffedStore s;
    ASSERT_TRUE(s.roster->Hire(StaffRoster::kCashier));
    Cashier* cashier = s.roster->figureOf(StaffRoster::kCashier)->getComponent<Cashier>();
    ASSERT_NE(cashier, nullptr);
    s.world.step(30 * 20);
    ASSERT_TRUE(cashier->atPost);
    EXPECT_TRUE(s.counter->staffed);
    s.counter->HoldCounter(s.player());
    s.world.step(30 * 10);
    EXPECT_FALSE(cashier->atPost);
    EXPECT_FALSE(s.counter->staffed);
    const Vec3 aside = cashier->aside->position(), at = cashier->transform().position();
    EXPECT_LT(glm::length(Vec2(aside.x - at.x, aside.z - at.z)), 0.6f) << "stepped aside";
    s.counter->LeaveCounter();
    s.world.step(30 * 20);
    EXPECT_TRUE(cashier->atPost);
    EXPECT_TRUE(s.counter->staffed);
}

TEST(Staff, aPlayerWhoTakesTheCounterWhileTheCashierIsPaidFinishesThatPaymentOnTheirOwnPanel) {
    StaffedStore s;
    ASSERT_TRUE(s.roster->Hire(StaffRoster::kCashier));
    stockEveryShelf(s.world);
    dynamic_cast<StoreManger&>(*Registered<StoreRegistry>::current()).OpenStore(true);
    for (int frame = 0; frame < 30 * 600 &&
                        !(s.terminal->staffSale() && s.terminal->pending() != PaymentManager::Pending::None);
         ++frame)
        s.world.step();
    ASSERT_TRUE(s.terminal->staffSale()) << "no sale of the cashier's came to be paid";
    const bool cash = s.terminal->pending() == PaymentManager::Pending::Cash;
    const Money before = ManageCoins::balance(), bill = s.terminal->bill();
    s.counter->HoldCounter(s.player());
    s.world.step(2);
    EXPECT_FALSE(s.terminal->staffSale());
    EXPECT_TRUE(s.world.find(cash ? storepath::kChangePanel : storepath::kCardPanel)->activeInHierarchy());
    if (cash) {
        s.terminal->AddChange(s.terminal->changeDue().dollarsFloat());
        s.terminal->GiveChange();
    } else {
        for (char c : bill.text())
            s.terminal->EnterAmount(std::string(1, c));
        s.terminal->CardOk();
    }
    EXPECT_EQ(s.terminal->pending(), PaymentManager::Pending::None);
    EXPECT_EQ(ManageCoins::balance() - before, bill);
}

TEST(Staff, aStockerEmptiesFiveBoxesOntoFittingShelvesAndBinsThem) {
    StaffedStore s;
    ASSERT_TRUE(s.delivery);
    ASSERT_TRUE(s.roster->Hire(StaffRoster::kStocker));
    Stocker* stocker = s.roster->figureOf(StaffRoster::kStocker)->getComponent<Stocker>();
    ASSERT_NE(stocker, nullptr);
    // Five boxes of goods for five kinds of shelf, delivered at once (not an appliance, which is
    // itself what goes on the shelf and leaves no box to bin).
    std::vector<int32_t> ids;
    std::vector<std::string> types;
    for (int i = 0; i < Items::GetItemCount() && ids.size() < 5; ++i) {
        const Collectable* goods = Items::GetCollectableByIndex(i);
        if (!goods || dynamic_cast<const SmartTV*>(goods) || dynamic_cast<const Laptop*>(goods) ||
            std::find(types.begin(), types.end(), goods->itemInfo.shelfType) != types.end())
            continue;
        ids.push_back(goods->itemInfo.ID);
        types.push_back(goods->itemInfo.shelfType);
    }
    ASSERT_EQ(ids.size(), 5u);
    int onShelves = 0;
    for (Shelf* shelf : s.world.findAll<Shelf>(false))
        onShelves += shelf->ItemCount();
    int inBoxes = 0;
    for (int32_t id : ids)
        inBoxes += int(Items::GetCollectable(id)->insideObjects.size());
    s.delivery->ItemsToDeliver(ids);
    s.delivery->InstantDelivery();
    for (int frame = 0; frame < 30 * 900 && stocker->boxesEmptied < 5; ++frame)
        s.world.step();
    EXPECT_EQ(stocker->boxesEmptied, 5);
    int placed = 0;
    for (Shelf* shelf : s.world.findAll<Shelf>(false))
        placed += shelf->ItemCount();
    EXPECT_EQ(placed - onShelves, inBoxes) << "every item of the five boxes is on a shelf";
    EXPECT_EQ(s.delivery->looseBox(), nullptr);
}

// An empty box nobody binned (the player let it fall, a day ended on it) does not lie about for
// good: with no goods to stock, the stocker takes it to the bin.
TEST(Staff, aStockerWithNothingToStockBinsAnEmptyBoxLeftLyingAbout) {
    StaffedStore s;
    ASSERT_TRUE(s.roster->Hire(StaffRoster::kStocker));
    Stocker* stocker = s.roster->figureOf(StaffRoster::kStocker)->getComponent<Stocker>();
    ASSERT_NE(stocker, nullptr);
    const Collectable* kind = nullptr;
    for (int i = 0; i < Items::GetItemCount() && !kind; ++i) {
        const Collectable* goods = Items::GetCollectableByIndex(i);
        if (goods && !dynamic_cast<const SmartTV*>(goods) && !dynamic_cast<const Laptop*>(goods))
            kind = goods;
    }
    ASSERT_NE(kind, nullptr);
    std::vector<int32_t> ids = {kind->itemInfo.ID};
    s.delivery->ItemsToDeliver(ids);
    s.delivery->InstantDelivery();
    s.world.step();
    Collectable* box = s.delivery->looseBox();
    ASSERT_NE(box, nullptr);
    for (Ref<Transform>& item : box->insideObjects) // its goods gone: an empty box on the mat
        if (Transform* t = item.get()) s.world.destroy(t->gameObject());
    box->insideObjects.clear();
    s.world.step();
    ASSERT_TRUE(box->ISEmpty());
    const Ref<Collectable> lying = *box;
    for (int frame = 0; frame < 30 * 300 && stocker->boxesEmptied < 1; ++frame)
        s.world.step();
    EXPECT_EQ(stocker->boxesEmptied, 1);
    s.world.step(30);
    EXPECT_TRUE(!lying.get() || !lying->gameObject().activeInHierarchy()) << "the empty box still lies about";
}

TEST(Staff, hiringWaitsForTheStoreLevelAndTheWagesComeOutAtTheDaysEnd) {
    StaffedStore s;
    StoreLevel* level = s.world.findFirst<StoreLevel>(true);
    level->level = 1;
    EXPECT_FALSE(s.roster->Hire(StaffRoster::kCashier));
    EXPECT_EQ(s.roster->refusal(StaffRoster::kCashier), "Reach Level 3 To Hire");
    level->level = 10;
    EXPECT_TRUE(s.roster->Hire(StaffRoster::kCashier));
    EXPECT_FALSE(s.roster->Hire(StaffRoster::kCashier)) << "one cashier at the till";
    EXPECT_TRUE(s.roster->Hire(StaffRoster::kStocker));
    EXPECT_NE(s.world.system<Prefs>().getString(SavedKeys::StaffRoster).find("Stocker"), std::string::npos);

    const Money before = ManageCoins::balance();
    const Money wages = s.roster->wagesDue();
    ASSERT_EQ(wages, Money::fromWholeDollars(150));
    TimeManagerShared::dayEnding.raise();
    EXPECT_EQ(ManageCoins::balance(), before - wages);
    EXPECT_EQ(DayLedger::today().wages, wages);
    EXPECT_EQ(s.roster->members.size(), 2u);
}

TEST(Staff, aDayTheBalanceCannotPayTheStaffLeaveUnpaidAndTheBalanceStaysAtOrAboveZero) {
    StaffedStore s;
    ASSERT_TRUE(s.roster->Hire(StaffRoster::kCashier));
    ASSERT_TRUE(s.roster->Hire(StaffRoster::kStocker));
    ManageCoins* coins = s.world.findFirst<ManageCoins>(true);
    ASSERT_NE(coins, nullptr);
    // Enough for the cashier's $80 only.
    ASSERT_TRUE(coins->spend(ManageCoins::balance() - Money::fromWholeDollars(100)));
    TimeManagerShared::dayEnding.raise();
    EXPECT_EQ(ManageCoins::balance(), Money::fromWholeDollars(20));
    ASSERT_EQ(s.roster->members.size(), 1u);
    EXPECT_EQ(s.roster->members[0].role, StaffRoster::kCashier);
    EXPECT_EQ(s.roster->figureOf(StaffRoster::kStocker), nullptr);
    TimeManagerShared::dayEnding.raise();
    EXPECT_EQ(ManageCoins::balance(), Money::fromWholeDollars(20)) << "never below zero for wages";
    EXPECT_TRUE(s.roster->members.empty());
    EXPECT_EQ(DayLedger::today().wages, Money::fromWholeDollars(80));
}

TEST(Staff, aSavedRosterComesBackWithItsFiguresAndMembersThatCannotWorkHereAreLeftOut) {
    World world{World::Config{1.0f / 30.0f, 3}};
    world.system<Prefs>().setString(SavedKeys::StaffRoster,
                                    R"([{"role":"Cashier","name":"Maya","wageCents":8000},
                                        {"role":"Janitor","name":"X","wageCents":100},
                                        {"role":"Cashier","name":"Two","wageCents":1},
                                        {"role":"Stocker","name":"Tom","wageCents":-5}])");
    loadStore(world);
    world.step(3);
    StaffRoster* loaded = world.findFirst<StaffRoster>(true);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->members.size(), 1u);
    EXPECT_EQ(loaded->members[0].name, "Maya");
    ASSERT_NE(loaded->figureOf(StaffRoster::kCashier), nullptr);
    EXPECT_EQ(loaded->figureOf(StaffRoster::kCashier)->name(), "Cashier Maya");
}

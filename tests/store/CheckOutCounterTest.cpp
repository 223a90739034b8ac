#include "GameTestWorld.h"
#include "InterAdCounter.h"

#include "ads/InterAd.h"
#include "commerce/ManageCoins.h"
#include "core/DayLedger.h"
#include "core/GamePrefs.h"
#include "platform/Registered.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualControls.h"
#include "platform/render/Props.h"
#include "store/CheckOutCounter.h"
#include "store/Customer.h"
#include "store/PaymentManager.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Payment {
    Customer* customer;
    Money total;
    bool isCash;
};

// The player at the origin faces the counter 2 units ahead; the counter camera stands behind the
// counter top and looks along it at the goods laid out 1.5 units further on.
struct Till : GameTestWorld {
    CheckOutCounter* counter = nullptr;
    Camera* counterCamera = nullptr;
    GameObject* leaveControls = nullptr;
    Label* total = nullptr;
    Transform* bag = nullptr;
    InterAdCounter* ads = nullptr;
    std::vector<Payment> payments;
    EventToken paymentToken = 0;

    Till() {
        player();
        CheckOutCounter& c = interactable<CheckOutCounter>("Counter", {0, 0, 2}, {2.0f, 1.0f, 0.6f});
        counter = &c;
        c.promptText = "Hold Counter";
        GameObject& eye = object("CounterCamera", nullptr, {0, 0, 3});
        counterCamera = &eye.addComponent<Camera>();
        eye.setActive(false);
        c.counterCamera = *counterCamera;
        leaveControls = &object("LeaveCounter");
        leaveControls->setActive(false);
        c.leaveCounter = *leaveControls;
        total = &object("Total").addComponent<Label>();
        c.totalPriceText = *total;
        bag = &object("Bag", nullptr, {1.5f, 0, 4.5f}).transform();
        c.itemsPositionsAfter.emplace_back(*bag);
        c.layerToInteract = Layers::mask(world.layers().nameToLayer(GameLayers::CounterGoods));
        for (int i = 0; i < 2; ++i)
            c.queuPositions.emplace_back(
                object("Queue" + std::to_string(i), nullptr, {2, 0, 1.0f + i}).transform());
        for (int i = 0; i < 5; ++i)
            c.itemsPositions.emplace_back(
                object("Spot" + std::to_string(i), nullptr, {-0.6f + 0.3f * i, 0, 4.5f}).transform());
        ads = &object("Ads").addComponent<InterAdCounter>();
        world.system<Registered<InterAdPlayer>>().object = *ads;
        paymentToken =
            CheckOutCounter::receivePayment.subscribe([this](Customer& who, Money bill, bool cash) {
                payments.push_back({&who, bill, cash});
            });
        step();
    }
    ~Till() { CheckOutCounter::receivePayment.unsubscribe(paymentToken); }

    // A queued customer with goods on the counter spots (from spot `firstSpot` on), each a small
    // block; `tappable` gives them the box a tap can hit as the counter does for the front one.
    Customer& customer(const std::string& name, std::vector<float> prices, int firstSpot = 0,
                       bool tappable = false) {
        GameObject& body = object(name, nullptr, {3, 0, 1});
        Customer& c = body.addComponent<Customer>();
        step(); // first run
        for (size_t i = 0; i < prices.size(); ++i) {
            // The index is not checked: firstSpot plus the number of prices must not go beyond the
            // five spots. Customers who wait together are given separate spots so that a tap can
            // tell their goods apart.
            const Vec3 at = counter->itemsPositions[size_t(firstSpot) + i]->position();
            GameObject& item = props::block(world, name + "Item" + std::to_string(i), Vec3(0.0f), Vec3(0.2f),
                                            Color::fromHex(0x4fa3e0), &body.transform());
            item.transform().setPosition(at);
            if (tappable) {
                item.addComponent<BoxCollider>().size = Vec3(0.25f);
                item.setLayer(world.layers().nameToLayer(GameLayers::CounterGoods));
            }
            c.pickedItems.push_back(PickedItem{item, prices[i]});
        }
        // The goods are in the list before the customer is announced. The event returns the
        // counter that took the customer, and a null result leaves checkOutCounter as it was.
        if (CheckOutCounter* joined = Customer::updateCustomers.raise(c, true)) c.checkOutCounter = *joined;
        return c;
    }

    // A step lies between press and release, so the game sees the button down in one frame and up
    // in the next.
    void press(const char* button) {
        world.system<VirtualControls>().press(button);
        step();
        world.system<VirtualControls>().release(button);
        step();
    }
    void hold() {
        step(); // the player's ray finds the counter
        press("Interact");
    }
    // The world point is projected through the counter camera, so the tap lands where that camera
    // shows the point. Down and up are given a step each.
    void tapAt(Vec3 worldPoint) {
        const Vec3 screen = counterCamera->worldToScreenPoint(worldPoint);
        Input& input = world.system<Input>();
        input.injectPointerButton({screen.x, screen.y}, true);
        step();
        input.injectPointerButton({screen.x, screen.y}, false);
        step();
    }
    void tap(const PickedItem& item) { tapAt(item.item->transform().position()); }
    bool playerActive() { return player().gameObject().activeSelf(); }
};

TEST(CheckOutCounter, holdingSwapsTheViewForTheCounterCameraAndTheSamePressDoesNotLeave) {
    Till t;
    t.hold();
    // The extra steps leave time for the press that took the counter to be mistaken for the press
    // that leaves it.
    t.step(5);
    EXPECT_TRUE(t.counter->isEquiped);
    EXPECT_TRUE(t.counterCamera->gameObject().activeSelf());
    EXPECT_FALSE(t.playerActive());
    EXPECT_FALSE(t.controls->activeSelf());
    EXPECT_TRUE(t.leaveControls->activeSelf());
    EXPECT_EQ(t.instruction(), "Wait For Customers To Arrive And Tap On Items To Bill.");
    EXPECT_FALSE(t.promptShown());

    t.press("Interact");
    EXPECT_FALSE(t.counter->isEquiped);
    EXPECT_FALSE(t.counterCamera->gameObject().activeSelf());
    EXPECT_TRUE(t.playerActive());
    EXPECT_TRUE(t.controls->activeSelf());
    EXPECT_FALSE(t.leaveControls->activeSelf());
}

TEST(CheckOutCounter, withFullHandsThePlayerSeesNoPromptAndCannotHoldTheCounter) {
    Till t;
    t.player().isPicked = true;
    t.hold();
    EXPECT_FALSE(t.promptShown());
    EXPECT_FALSE(t.counter->isEquiped);
    EXPECT_TRUE(t.playerActive());
}

TEST(CheckOutCounter, everySecondLeaveByTheInteractButtonShowsAnInterstitialAndOtherLeavesDoNotCount) {
    Till t;
    std::vector<int> shownAfterEachLeave;
    // The three ways out differ only in the call made; each must free the player. An assertion
    // that fails in here ends this one leave and not the test.
    auto leaveBy = [&](const char* how) {
        t.hold();
        ASSERT_TRUE(t.counter->isEquiped);
        if (std::string(how) == "button")
            t.press("Interact");
        else if (std::string(how) == "control")
            t.counter->LeaveCounter();
        else
            TimeManagerShared::startNextDay.raise();
        EXPECT_FALSE(t.counter->isEquiped) << how;
        EXPECT_TRUE(t.playerActive()) << how;
        shownAfterEachLeave.push_back(t.ads->shown);
    };
    for (const char* how : {"button", "button", "control", "next day", "button", "control", "button"})
        leaveBy(how);
    // Only button leaves count. The 1st, 2nd, 5th and 7th leaves are by button, so the ad count
    // rises at the 2nd and the 7th, while the control and next-day leaves between them change
    // nothing.
    EXPECT_EQ(shownAfterEachLeave, (std::vector<int>{0, 1, 1, 1, 1, 1, 2}));
}

TEST(CheckOutCounter, leavingWhileCustomersQueueSendsThePlayerBackToThem) {
    Till t;
    t.customer("Ann", {3.0f});
    t.run(1.5f); // the queue routine hands out the front position
    ASSERT_EQ(t.counter->customersInQueue, 1);
    t.hold();
    t.counter->LeaveCounter();
    EXPECT_EQ(t.instruction(), "Go To Check Counter And Deal Customers.");
}

TEST(CheckOutCounter, onlyTheFrontCustomersGoodsAreBilledAndEachSlidesIntoTheBag) {
    Till t;
    Customer& front = t.customer("Ann", {4.5f, 2.25f, 1.0f});
    // Bob's item gets a collider and the goods layer, so the tap can hit it and has to be turned
    // down because he is not at the front.
    Customer& second = t.customer("Bob", {9.0f}, 3, true);
    t.hold();
    const PickedItem others = second.pickedItems[0];
    t.tap(others);
    t.tapAt({0, 2.5f, 4.5f}); // over the goods: nothing there
    EXPECT_EQ(second.pickedItems.size(), 1u);
    EXPECT_EQ(front.pickedItems.size(), 3u);
    EXPECT_EQ(t.counter->totalPrice, 0.0f);
    EXPECT_TRUE(t.payments.empty());

    // The item is copied because billing removes it from the customer's list, and the copy is
    // still needed to follow the object into the bag.
    const PickedItem first = front.pickedItems[0];
    t.tap(first);
    EXPECT_EQ(front.pickedItems.size(), 2u);
    EXPECT_EQ(t.total->text, "$4.5");
    ASSERT_TRUE(first.item);
    EXPECT_EQ(first.item->transform().parent(), nullptr); // detached from the customer
    t.run(0.3f);
    EXPECT_FALSE(first.item); // slid into the bag and gone
    t.tap(front.pickedItems[0]);
    EXPECT_EQ(t.total->text, "$6.75");
    // The item priced 1.0 is still unbilled, so 4.5 + 2.25 = 6.75 is a running total and no
    // payment is due.
    EXPECT_TRUE(t.payments.empty());
}

TEST(CheckOutCounter, anApplianceWithItsOwnColliderIsBilledByATapLikeOtherGoods) {
    Till t;
    Customer& ann = t.customer("Ann", {320.0f});
    // A TV from the shelf brings its own box collider, on the layer the player's rays use.
    GameObject& tv = *ann.pickedItems[0].item;
    tv.addComponent<BoxCollider>().size = Vec3(0.25f);
    tv.setLayer(t.world.layers().nameToLayer(GameLayers::Interactable));
    t.hold();
    t.tap(ann.pickedItems[0]);
    EXPECT_TRUE(ann.pickedItems.empty());
    ASSERT_EQ(t.payments.size(), 1u);
    EXPECT_EQ(t.payments[0].total, Money::fromWholeDollars(320));
}

TEST(CheckOutCounter, aBilledItemOnItsWayToTheBagDoesNotCatchTheNextTap) {
    Till t;
    Customer& ann = t.customer("Ann", {1.0f, 2.0f, 3.0f}, 0, true);
    // The second item lies right behind the first as the counter camera sees them.
    ann.pickedItems[0].item->transform().setPosition({0, 0, 4.0f});
    ann.pickedItems[1].item->transform().setPosition({0, 0, 5.0f});
    ann.pickedItems[2].item->transform().setPosition({0.6f, 0, 4.5f});
    t.bag->setPosition({0, 0, 3.5f}); // and the first slides to the bag along that line
    t.hold();
    // Both taps follow the camera's line of sight at x = 0. The first bills 1.0; the second has to
    // pass the sliding item and bill the 2.0 behind it, giving 3. If the sliding item caught it,
    // the total would stay at 1.
    t.tapAt({0, 0, 4.0f});
    t.tapAt({0, 0, 5.0f}); // the first is still sliding off
    EXPECT_EQ(t.total->text, "$3");
}

TEST(CheckOutCounter, aOneItemCustomerPaysAtOnceAndTheNextBillStartsFromNothing) {
    Till t;
    Customer& ann = t.customer("Ann", {7.25f});
    Customer& bob = t.customer("Bob", {1.0f}, 1, true);
    t.hold();
    const PickedItem item = ann.pickedItems[0];
    t.tap(item);
    ASSERT_EQ(t.payments.size(), 1u);
    EXPECT_EQ(t.payments[0].customer, &ann);
    EXPECT_EQ(t.payments[0].total, Money::fromCents(725));
    EXPECT_EQ(t.counter->totalPrice, 0.0f);
    EXPECT_TRUE(t.counter->payingCash);
    EXPECT_EQ(t.total->text, "$7.25"); // shown until the terminal has the money
    EXPECT_EQ(t.instruction(),
              t.payments[0].isCash ? "Give Change To The Customer." : "Enter Amount On Machine.");

    // While a payment is pending, and while the game is paused, taps bill nothing.
    ann.MoveToStartPos();
    EXPECT_FALSE(t.counter->payingCash); // she has paid and goes
    t.run(1.1f);                         // and leaves the queue list
    ASSERT_EQ(t.counter->frontCustomer(), &bob);
    t.counter->payingCash = true;
    t.tap(bob.pickedItems[0]);
    t.counter->payingCash = false;
    GamePlayBtnsShared::isPaused = true;
    t.tap(bob.pickedItems[0]);
    EXPECT_EQ(bob.pickedItems.size(), 1u);
    GamePlayBtnsShared::isPaused = false;
    t.tap(bob.pickedItems[0]);
    ASSERT_EQ(t.payments.size(), 2u);
    EXPECT_EQ(t.payments[1].total, Money::fromWholeDollars(1));
}

// The counter with the payment terminal beside it and a balance of 100.
struct TillWithTerminal : Till {
    PaymentManager* terminal = nullptr;
    TillWithTerminal() {
        world.createObject("Money").addComponent<ManageCoins>();
        terminal = &object("Terminal").addComponent<PaymentManager>();
        terminal->terminalText = object("Screen").addComponent<Label>();
        terminal->totaltext = *total;
        step();
        _GamePrefs::SetCoins(100.0f);
        DayLedger::openDay(0, Money::fromWholeDollars(100));
    }
};

TEST(CheckOutCounter, aSaleBilledHereAndPaidAtTheTerminalCountsOnceInTheDaysFigures) {
    TillWithTerminal t;
    Customer& ann = t.customer("Ann", {2.5f, 1.25f, 0.3f});
    t.hold();
    for (int i = 0; i < 3; ++i)
        t.tap(ann.pickedItems[0]);
    ASSERT_EQ(t.payments.size(), 1u);
    if (t.payments[0].isCash) {
        for (float note : {20.0f, 20.0f, 5.0f, 0.5f, 0.25f, 0.1f, 0.1f})
            t.terminal->AddChange(note); // 45.95 back from 50
        t.terminal->GiveChange();
    } else {
        for (char key : std::string("4.05"))
            t.terminal->EnterAmount(std::string(1, key));
        t.terminal->CardOk();
    }
    EXPECT_FALSE(t.counter->payingCash);
    EXPECT_EQ(t.total->text, "$0");
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 104.05f);
    const DayLedger::Figures day = DayLedger::today();
    EXPECT_EQ(day.customersServed, 1);
    EXPECT_EQ(day.goodsSold, 3);
    EXPECT_EQ(day.revenue, Money::fromCents(405));
}

// A float holds whole cents only up to $167,772.16; the bill and the balance are added up in cents,
// so a large bill on a large balance still moves it by the bill to the cent, paid either way.
TEST(CheckOutCounter, aBillMovesALargeBalanceByExactlyTheBillInCents) {
    struct Case {
        std::vector<float> prices;
        int64_t billCents;
    };
    const Case cases[] = {{{12.34f}, 1234}, {{99999.99f, 99999.99f, 12.34f}, 20001232}};
    for (const Case& c : cases) {
        // The customer picks cash or card at random: enough sales to see both.
        bool paidBy[2] = {false, false};
        for (int sale = 0; sale < 12 && !(paidBy[0] && paidBy[1]); ++sale) {
            SCOPED_TRACE(c.billCents);
            TillWithTerminal t;
            _GamePrefs::SetCoins(5'000'000.01);
            for (int skip = 0; skip < sale; ++skip)
                t.world.randomRange(0, 2); // another draw for the customer
            Customer& ann = t.customer("Ann", c.prices);
            t.hold();
            for (size_t i = 0; i < c.prices.size(); ++i)
                t.tap(ann.pickedItems[0]);
            ASSERT_EQ(t.payments.size(), 1u);
            const Money bill = Money::fromCents(c.billCents);
            ASSERT_EQ(t.payments[0].total, bill);
            if (t.payments[0].isCash) {
                const Money change = Money::fromWholeDollars(int64_t(t.terminal->cashReceived)) - bill;
                t.terminal->AddChange(change.dollarsFloat());
                t.terminal->GiveChange();
            } else {
                for (char key : bill.text())
                    t.terminal->EnterAmount(std::string(1, key));
                t.terminal->CardOk();
            }
            paidBy[t.payments[0].isCash] = true;
            EXPECT_FALSE(t.counter->payingCash);
            EXPECT_EQ(_GamePrefs::GetCoins(), (Money::fromCents(500'000'001) + bill).dollars());
            EXPECT_EQ(DayLedger::today().revenue, bill);
        }
        EXPECT_TRUE(paidBy[0] && paidBy[1]);
    }
}

TEST(CheckOutCounter, theDayResetDropsAPendingSaleSoTheNextDayBillsAfresh) {
    TillWithTerminal t;
    PaymentManager& terminal = *t.terminal;

    Customer& ann = t.customer("Ann", {5.0f, 5.0f});
    t.hold();
    t.tap(ann.pickedItems[0]);
    t.tap(ann.pickedItems[0]);
    ASSERT_TRUE(t.counter->payingCash);
    terminal.AddChange(20.0f);
    terminal.EnterAmount("9");
    t.counter->EmptyQueue(); // what the day reset does
    EXPECT_FALSE(t.counter->payingCash);
    EXPECT_EQ(t.total->text, "$0");
    EXPECT_EQ(terminal.pending(), PaymentManager::Pending::None);
    EXPECT_EQ(terminal.changeGiven, 0.0f);
    EXPECT_EQ(terminal.enteredAmount, "");
    EXPECT_EQ(_GamePrefs::GetCoins(), 100.0f);

    Customer& bob = t.customer("Bob", {2.5f}, 2, true);
    t.tap(bob.pickedItems[0]);
    EXPECT_EQ(t.payments.back().customer, &bob);
    EXPECT_EQ(t.payments.back().total, Money::fromCents(250));
}

} // namespace

#include "GameTestWorld.h"

#include "commerce/ManageCoins.h"
#include "core/GamePrefs.h"
#include "core/ShowNotification.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "store/CheckOutCounter.h"
#include "store/Customer.h"
#include "store/PayCash.h"
#include "store/PaymentAmount.h"
#include "store/PaymentManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A terminal with its panels and labels, a money manager at 1000, a notice panel and one customer
// waiting at the counter.
struct Terminal : GameTestWorld {
    PaymentManager* payment = nullptr;
    Customer* customer = nullptr;
    Label *total, *screen, *cash, *due, *given, *notice;
    GameObject *changePanel, *cardPanel, *changeScreen;

    // The notice label is created before ShowNotification is added beside it, and the terminal's
    // panels and labels are wired before the first step(). The coins are set after that step, so
    // the tests start from 1000 whatever the first frame does to the balance.
    Terminal() {
        world.createObject("Money").addComponent<ManageCoins>();
        GameObject& noticePanel = object("Notice");
        noticePanel.addComponent<RectTransform>();
        noticePanel.addComponent<Image>();
        notice = &object("Text", &noticePanel.transform()).addComponent<Label>();
        noticePanel.addComponent<ShowNotification>();

        GameObject& root = object("Terminal");
        auto label = [&](const char* name) { return &object(name, &root.transform()).addComponent<Label>(); };
        changePanel = &object("ChangePanel", &root.transform());
        cardPanel = &object("CardPanel", &root.transform());
        changeScreen = &object("ChangeScreen", &root.transform());
        // Hidden at the start, so a panel that a test finds active was opened by the payment.
        for (GameObject* panel : {changePanel, cardPanel, changeScreen})
            panel->setActive(false);
        total = label("Total");
        screen = label("Screen");
        cash = label("Cash");
        due = label("Due");
        given = label("Given");
        payment = &root.addComponent<PaymentManager>();
        payment->changePanel = *changePanel;
        payment->cardPanel = *cardPanel;
        payment->changeScreen = *changeScreen;
        payment->totaltext = *total;
        payment->terminalText = *screen;
        payment->cashReceivedText = *cash;
        payment->changeToGiveText = *due;
        payment->changeGivenText = *given;

        GameObject& shopper = object("Customer");
        shopper.setActive(false); // stands still: only being sent out matters here
        customer = &shopper.addComponent<Customer>();
        step();
        _GamePrefs::SetCoins(1000.0f);
    }

    void pay(float bill, bool isCash) {
        customer->waitingInCheckOutQueue = true;
        if (const auto money = Money::fromDollars(bill))
            CheckOutCounter::receivePayment.raise(*customer, *money, isCash);
        else
            payment->ReceivePayment(*customer, bill, isCash); // no amount: refused where it becomes Money
    }
    void type(const std::string& keys) {
        for (char c : keys)
            payment->EnterAmount(std::string(1, c));
    }
    void change(std::initializer_list<float> amounts) {
        for (float a : amounts)
            payment->AddChange(a);
    }
    bool sentOut() const { return !customer->waitingInCheckOutQueue; }
    bool refused() {
        const bool shown = notice->text == "Enter Correct Amount";
        notice->text.clear();
        return shown;
    }
    // How far the balance moved from 1000, in cents.
    int64_t earnedCents() const { return Money::fromDollars(_GamePrefs::GetCoins() - 1000.0)->cents(); }
};

TEST(PaymentAmount, theKeypadReadsDigitsWithAtMostOnePointAndRefusesEverythingElse) {
    struct Case {
        const char* text;
        bool accepted;
        int64_t cents;
    };
    const Case cases[] = {
        {"12.5", true, 1250},
        {"12.50", true, 1250},
        {"12", true, 1200},
        {".5", true, 50},
        {"12.", true, 1200},
        {"0049.01", true, 4901},
        {"0.125", true, 12},
        {"1000000", true, 100000000},
        {"", false, 0},
        {".", false, 0},
        {"1.2.3", false, 0},
        {"1e5", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"-1", false, 0},
        {"+1", false, 0},
        {" 1", false, 0},
        {"1,5", false, 0},
        {"0x10", false, 0},
        {"1000000.01", false, 0},
        {"00000000000000001", false, 0}, // longer than the keypad's sixteen characters
    };
    for (const Case& c : cases) {
        const auto value = PaymentAmount::parseKeypad(c.text);
        EXPECT_EQ(value.has_value(), c.accepted) << '"' << c.text << '"';
        if (value && c.accepted) {
            EXPECT_EQ(PaymentAmount::toMoney(*value), Money::fromCents(c.cents)) << c.text;
        }
    }
    EXPECT_FALSE(PaymentAmount::parseKeypad(std::string(10000, '9')));
}

TEST(PaymentAmount, centsRoundHalfToEvenAndRefuseWhatNoBillCanBe) {
    EXPECT_EQ(PaymentAmount::toMoney(0.125), Money::fromCents(12));
    EXPECT_EQ(PaymentAmount::toMoney(0.375), Money::fromCents(38));
    EXPECT_EQ(PaymentAmount::toMoney(double(49.01f)), Money::fromCents(4901));
    EXPECT_FALSE(PaymentAmount::toMoney(std::nan("")));
    EXPECT_FALSE(PaymentAmount::toMoney(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(PaymentAmount::toMoney(1e39));
    EXPECT_FALSE(PaymentAmount::toMoney(1'000'000.01));
    EXPECT_EQ(Money::fromCents(4901).text(), "49.01");
    EXPECT_EQ(Money::fromCents(-50).text(), "-0.50");
    EXPECT_EQ(Money::fromCents(-1290).wholeDollars(), -12);
}

// The cash is the next multiple of fifty strictly above the bill, so a bill of exactly 50 is paid
// with 100 and a bill of 0 with 50. The change due is the difference: 150 - 120.25 = 29.75. Every
// row gets a new Terminal, so no row sees another's pending sale.
TEST(PaymentManager, cashIsTheNextFiftyAboveTheBillAndTheChangeDueIsShownToTheCent) {
    struct Case {
        float bill;
        int cash;
        const char* due;
    };
    const Case cases[] = {{50.0f, 100, "$50.00"},   {0.99f, 50, "$49.01"},   {37.5f, 50, "$12.50"},
                          {120.25f, 150, "$29.75"}, {149.99f, 150, "$0.01"}, {0.0f, 50, "$50.00"}};
    for (const Case& c : cases) {
        Terminal t;
        t.pay(c.bill, true);
        EXPECT_EQ(t.payment->cashReceived, float(c.cash)) << c.bill;
        EXPECT_EQ(t.cash->text, "$" + std::to_string(c.cash)) << c.bill;
        EXPECT_EQ(t.due->text, c.due) << c.bill;
        EXPECT_EQ(t.given->text, "$0.00");
        EXPECT_TRUE(t.changePanel->activeSelf() && t.changeScreen->activeSelf());
        EXPECT_FALSE(t.cardPanel->activeSelf());
    }
}

// As a float 49.4 is about 49.4000015, which leaves roughly 0.5999985 of the 50 as change. Coins
// adding up to 0.60 need not equal that, but both round to 60 cents, and the comparison depends on
// this.
TEST(PaymentManager, changeIsTakenWhenItRoundsToTheDueCentAndOneCentOffIsRefused) {
    Terminal t;
    t.pay(49.4f, true); // 0.60 due: 0.1 + 0.2 + 0.3 is not 0.6 in floats, but is 60 cents
    t.change({0.25f, 0.25f, 0.05f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f}); // 0.60
    t.payment->Clear();
    EXPECT_EQ(t.given->text, "$0.00");
    EXPECT_EQ(t.due->text, "$0.60"); // Clear forgets only the change given

    t.change({0.5f, 0.05f, 0.01f, 0.01f, 0.01f, 0.01f}); // 0.59, one cent short
    t.payment->GiveChange();
    EXPECT_TRUE(t.refused());
    EXPECT_FALSE(t.sentOut());
    EXPECT_EQ(t.earnedCents(), 0);
    // A refusal keeps the change already counted out, so these two cents come on top of the 0.59.
    // Only Clear() starts the count again.
    t.change({0.01f, 0.01f}); // 0.61, one cent over
    t.payment->GiveChange();
    EXPECT_TRUE(t.refused());
    t.payment->Clear();
    for (int i = 0; i < 6; ++i)
        t.payment->AddChange(0.1f);
    EXPECT_EQ(t.given->text, "$0.60");
    t.payment->GiveChange();
    EXPECT_FALSE(t.refused());
    EXPECT_TRUE(t.sentOut());
    // The sale earns the bill of 49.40, not the 50 handed over.
    EXPECT_EQ(t.earnedCents(), 4940);
    EXPECT_FALSE(t.changePanel->activeSelf() || t.changeScreen->activeSelf());
    EXPECT_EQ(t.due->text, "$0.00");
    EXPECT_EQ(t.given->text, "$0.00");
    EXPECT_EQ(t.total->text, "$0");
}

// A refused amount stays on the keypad and the sale stays pending, so the player can correct the
// text and press OK again. Only the accepted amount empties the keypad and closes the panel.
TEST(PaymentManager, aCardAmountIsTakenOnlyToTheCentAndTheKeypadKeepsARefusedText) {
    Terminal t;
    t.pay(12.5f, false);
    EXPECT_TRUE(t.cardPanel->activeSelf());
    EXPECT_EQ(t.screen->text, "$");
    t.type("12.49");
    t.payment->CardOk();
    EXPECT_TRUE(t.refused());
    EXPECT_EQ(t.payment->enteredAmount, "12.49");
    EXPECT_EQ(t.earnedCents(), 0);
    // The first x turns "12.49" into "12.4"; the next makes it "12." and the 5 completes "12.5",
    // which equals the bill as 1250 cents.
    t.type("x");
    t.type("x5");
    EXPECT_EQ(t.screen->text, "$12.5");
    t.payment->CardOk();
    EXPECT_FALSE(t.refused());
    EXPECT_TRUE(t.sentOut());
    EXPECT_EQ(t.earnedCents(), 1250);
    EXPECT_EQ(t.payment->enteredAmount, "");
    EXPECT_EQ(t.screen->text, "$");
    EXPECT_FALSE(t.cardPanel->activeSelf());
    EXPECT_EQ(t.total->text, "$0");
}

// The text is written straight into enteredAmount, past EnterAmount(), so CardOk() has to cope
// with any string, including an empty one and one longer than the keypad allows. The sale remains
// a pending card payment, so it can still be paid.
TEST(PaymentManager, keypadTextThatIsNoAmountIsRefusedLikeAWrongOne) {
    for (const char* text : {"", "1.2.3", "1e5", "nan", "inf", "12..5", "99999999999999999999"}) {
        Terminal t;
        t.pay(5.0f, false);
        t.payment->enteredAmount = text;
        t.payment->CardOk();
        EXPECT_TRUE(t.refused()) << text;
        EXPECT_EQ(t.payment->enteredAmount, text);
        EXPECT_EQ(t.earnedCents(), 0) << text;
        EXPECT_EQ(t.payment->pending(), PaymentManager::Pending::Card);
    }
}

TEST(PaymentManager, deleteOnAnEmptyKeypadDoesNothingAndEndlessKeysStopAtTheLimit) {
    Terminal t;
    t.payment->EnterAmount("X");
    EXPECT_EQ(t.payment->enteredAmount, "");
    // The two bytes are one UTF-8 character. Deleting a single byte would leave a broken half
    // behind, and the text would not be empty after the x.
    t.payment->EnterAmount("\xc3\xa9"); // one two-byte character goes as a whole
    t.payment->EnterAmount("x");
    EXPECT_EQ(t.payment->enteredAmount, "");
    // Keys past the limit are dropped and the text already entered stays, so the size ends exactly
    // at the limit.
    for (size_t i = 0; i < PaymentManager::kMaxEnteredAmount * 3; ++i)
        t.payment->EnterAmount("9");
    EXPECT_EQ(t.payment->enteredAmount.size(), PaymentManager::kMaxEnteredAmount);
}

// Whatever the player presses, refuses and clears on the way, a sale moves the balance by its
// bill, and nothing else does.
TEST(PaymentManager, everySaleMovesTheBalanceByItsBillWhateverCameBefore) {
    Terminal t;
    t.pay(14.97f, true); // 35.03 due
    // This makes 35.00, three cents short, and the 50 after the first Clear() is too much. Both
    // are refused, and neither may move the balance.
    t.change({20.0f, 10.0f, 5.0f});
    t.payment->GiveChange();
    t.payment->Clear();
    t.change({50.0f});
    t.payment->GiveChange();
    t.payment->Clear();
    // 20 + 10 + 5 + 0.03 is the exact 35.03. The four amounts after it must be ignored: a NaN or
    // infinity added to the sum would make it unusable, and GiveChange() could no longer succeed.
    t.change({20.0f, 10.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.01f, 0.01f, 0.01f});
    t.payment->AddChange(-1.0f);                                   // no such button
    t.payment->AddChange(std::numeric_limits<float>::quiet_NaN()); // nor such
    t.payment->AddChange(std::numeric_limits<float>::infinity());
    t.payment->AddChange(3e9f);
    t.payment->GiveChange();
    ASSERT_TRUE(t.sentOut());
    EXPECT_EQ(t.earnedCents(), 1497);

    t.payment->GiveChange(); // nothing pending any more
    // The typed amount matches the bill just paid, so a CardOk() that did not check for a pending
    // sale would earn it twice.
    t.type("14.97");
    t.payment->CardOk();
    EXPECT_EQ(t.earnedCents(), 1497);

    // Without this, the next keys could be appended to "14.97".
    t.payment->enteredAmount.clear();
    t.pay(0.3f, false);
    t.type("0.29");
    t.payment->CardOk();
    // "0.29" loses two characters and becomes "0.", then "0.3". The first CardOk() earns 30 cents,
    // 1497 + 30 = 1527, and the second finds nothing pending.
    t.type("xx3");
    t.payment->CardOk();
    t.payment->CardOk();
    EXPECT_EQ(t.earnedCents(), 1527);
}

TEST(PaymentManager, onlyACashPaymentLetsTheStoreCloseAndEachSaleIsRecordedOnceAtItsStart) {
    Terminal t;
    Analytics& analytics = t.world.system<Analytics>();
    // Discards whatever the setup recorded, so the list at the end holds only the events of the
    // two sales.
    analytics.takeEvents();
    t.pay(12.5f, false);
    EXPECT_FALSE(TimeManagerShared::canCloseStore);
    t.type("12.5");
    t.payment->CardOk();
    t.pay(7.0f, true);
    // The flag is already up when the cash bill arrives, before any change is given; the card sale
    // before it left the flag down.
    EXPECT_TRUE(TimeManagerShared::canCloseStore);
    t.change({1.0f}); // refused below: still one event for the sale
    t.payment->GiveChange();
    std::vector<std::string> names;
    for (const AnalyticsEvent& e : analytics.takeEvents())
        names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Payment_Recieved_12.5", "Payment_Recieved_7"}));
}

// 3e9 is finite, so the refusal covers size as well as sign and NaN. The customer must still be
// released, or the checkout queue would wait on a sale that can never be completed.
TEST(PaymentManager, aBillThatIsNoAmountIsRefusedAndTheCustomerLeavesWithoutPaying) {
    for (float bill :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -5.0f, 3e9f}) {
        Terminal t;
        t.pay(bill, true);
        EXPECT_TRUE(t.sentOut()) << bill;
        EXPECT_FALSE(t.changePanel->activeSelf()) << bill;
        EXPECT_EQ(t.payment->pending(), PaymentManager::Pending::None);
        EXPECT_FALSE(TimeManagerShared::canCloseStore);
        EXPECT_TRUE(t.world.system<Analytics>().events().empty());
        EXPECT_EQ(t.earnedCents(), 0);
    }
}

TEST(PaymentManager, theDayResetDropsThePendingSaleAndLeavesNothingForTheNextDay) {
    Terminal t;
    t.pay(20.0f, true);
    t.change({10.0f, 5.0f});
    // A half-typed text is left on purpose. If the reset kept it, typing "20" for the next sale
    // would read "3.20" and be refused.
    t.payment->enteredAmount = "3.";
    CheckOutCounter::queueEmptied.raise();
    EXPECT_EQ(t.earnedCents(), 0); // the customer went without paying
    EXPECT_EQ(t.payment->pending(), PaymentManager::Pending::None);
    EXPECT_EQ(t.payment->changeGiven, 0.0f);
    EXPECT_EQ(t.payment->enteredAmount, "");
    EXPECT_EQ(t.given->text, "$0.00");
    EXPECT_EQ(t.screen->text, "$");
    EXPECT_FALSE(t.changePanel->activeSelf() || t.changeScreen->activeSelf() || t.cardPanel->activeSelf());

    t.pay(20.0f, false); // the next day's first sale starts clean
    t.type("20");
    t.payment->CardOk();
    EXPECT_EQ(t.earnedCents(), 2000);
}

// PayCash chooses between cash and card each time its object becomes active, so the holder is
// switched on and off forty times to see both. It starts inactive so that both children are wired
// before the first choice.
TEST(PayCash, showsACardOrABanknoteAndOffersCashFromThePriceToFiftyMore) {
    GameTestWorld t;
    GameObject& holder = t.object("Payment");
    holder.setActive(false);
    GameObject& cash = t.object("Cash", &holder.transform());
    GameObject& card = t.object("Card", &holder.transform());
    PayCash& pay = holder.addComponent<PayCash>();
    pay.cash = cash;
    pay.card = card;
    bool sawCash = false, sawCard = false;
    for (int i = 0; i < 40; ++i) {
        holder.setActive(true);
        EXPECT_NE(cash.activeSelf(), card.activeSelf());
        EXPECT_EQ(pay.isCashPayment, cash.activeSelf());
        (pay.isCashPayment ? sawCash : sawCard) = true;
        holder.setActive(false);
    }
    EXPECT_TRUE(sawCash && sawCard);
    pay.PriceToPay(12.34f);
    for (int i = 0; i < 40; ++i) {
        const float offered = pay.GetPayment();
        EXPECT_GE(offered, 12.34f);
        EXPECT_LE(offered, 62.34f);
        // Rounding the offer to whole cents must give the same number back, so no offer carries a
        // fraction of a cent.
        EXPECT_FLOAT_EQ(std::nearbyint(offered * 100.0f) / 100.0f, offered);
    }
}

} // namespace

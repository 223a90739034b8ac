// A new player's first hour, played through the automation protocol only from a fresh data
// directory: the start-up with its consent form, the menu, free play, buying the store, the dirty
// store to clean, the first day (order, stock, price, open, serve cash and card, close), the
// second day by car and the third. After every step the instruction line shows, and says what
// the table below says: the table is what the guidance must say.
#include "ChangeButtons.h"
#include "DrivenCommands.h"

#include "platform/Fields.h"
#include "scenes/MainMenuPaths.h"
#include "scenes/ModeSelectionPaths.h"
#include "scenes/store/StorePaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kLine = "HUD/PromptUI/InstructionPanel/InstructionText";
constexpr const char* kCounter = storepath::kCounter;
constexpr const char* kShelf = "Store/Island/ClothesShelf";
constexpr const char* kTShirts = "LaptopCanvas/StorePanel/Goods/EverydayList/Viewport/Content/T-Shirt Row";

// The guidance, step by step: what the player has just done, and the line that must show then.
struct Step {
    const char* after;
    const char* line;
};
const Step kGuidance[] = {
    {"free play opens on a new game", "Go To Dealer And Purchase Store."},
    {"the store is bought", "Go To Store & Turn On Lights."},
    {"in at the doors", "Turn On Lights."},
    {"the lever", "Grab A Basket."},
    {"the basket", "Collect Trash From Store."},
    {"the last piece of trash", "Pick Up Broom."},
    {"the broom", "Clean All The Stains From The Floor."},
    {"out through the doors and back while sweeping", "Clean All The Stains From The Floor."},
    {"the tenth stain", "Go To Checkout Counter And Open Laptop."},
    {"the clean store revealed", "Head To The Laptop On The Checkout Counter."},
    {"the laptop opened", "Buy Items For Store Using Laptop."},
    {"an order placed", "You Can Use Coins For Instant Delivery."},
    {"the delivery on the mat", "Items Are Deliverd Outside Store, Pick And Place Items On Shelf."},
    {"a box carried", "Items Are Deliverd Outside Store, Pick And Place Items On Shelf."},
    {"the box emptied onto the shelf", "Dump The Empty Box In Bin."},
    {"the last empty box in the bin", "Use The Shelf's Price Tag To Set Its Price."},
    {"the price set", "Go Outside And Open Store."},
    {"the store opened", "Go To Check Counter And Hold Counter."},
    {"the counter held", "Wait For Customers To Arrive And Tap On Items To Bill."},
    {"a customer's goods on the counter", "Tap On Items To Bill."},
    {"goods billed, paid cash", "Give Change To The Customer."},
    {"goods billed, paid by card", "Enter Amount On Machine."},
    {"the closing hour", "Deal Customers Inside Store & End Day."},
    {"the next day begins", "Get In Your Car Down The Street."},
    {"in the car", "Drive To The Yellow Bay By The Store."},
    {"set down at the doors", "Walk into the store."},
    {"in the store with its shelves sold out", "Head To The Laptop On The Checkout Counter."},
};

double distance(const Json& a, const Json& b) {
    return std::hypot(a["x"].get<double>() - b["x"].get<double>(),
                      a["z"].get<double>() - b["z"].get<double>());
}

std::string lineAfter(const std::string& after) {
    for (const Step& s : kGuidance)
        if (after == s.after) return s.line;
    ADD_FAILURE() << "no step '" << after << "' in the table";
    return {};
}

class FirstHour : public DrivenCommands {
public:
    explicit FirstHour(const std::filesystem::path& dir) : DrivenCommands(dir, {"--consent", "required"}) {}

    // The line shows, is not empty and is the table's for the step just done.
    void expectLine(const std::string& after) {
        SCOPED_TRACE(after);
        EXPECT_TRUE(active("HUD/PromptUI/InstructionPanel")) << "the line is hidden";
        const std::string shown = text(kLine);
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(shown, lineAfter(after));
    }
    void click(const std::string& path) {
        send({{"cmd", "click"}, {"path", path}});
        run(0.3f);
        letAdvertsPass();
    }
    void use(const std::string& path, float distance) {
        send({{"cmd", "aim"}, {"path", path}, {"distance", distance}});
        step(2);
        send({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}});
        step(3);
        letAdvertsPass();
    }
    void wait(float seconds) {
        for (float done = 0.0f; done < seconds; done += 1.0f) {
            run(std::min(1.0f, seconds - done));
            letAdvertsPass();
        }
    }
    Json fields(const std::string& path, const std::string& component) {
        return send({{"cmd", "get"}, {"path", path}, {"component", component}})["fields"];
    }
    Json position(const std::string& path) { return send({{"cmd", "find"}, {"path", path}})["position"]; }
    std::vector<std::string> paths(const std::string& component) {
        std::vector<std::string> all;
        const Json answer = send({{"cmd", "query"}, {"component", component}});
        for (const Json& p : answer["paths"])
            all.push_back(p.get<std::string>());
        return all;
    }
    // A player waits while an advert is being prepared and closes it once it can be closed.
    void letAdvertsPass() {
        for (int tries = 0; tries < 60 && (active(storepath::kLoadingAdPanel) || active("AdOverlay"));
             ++tries) {
            if (active("AdOverlay/Window/Close"))
                tryCommand({{"cmd", "click"}, {"path", "AdOverlay/Window/Close"}});
            run(0.5f);
        }
        EXPECT_FALSE(active("AdOverlay")) << "an advert did not go away";
    }
    void throughLoading() {
        run(4.2f);
        letAdvertsPass();
        step(2);
    }

    // Scrubs one stain with the Clean button held, looking over it in a grid as a player sweeps.
    void scrub(const std::string& stain) {
        send({{"cmd", "aim"}, {"path", stain}, {"distance", 2.0}});
        step(2);
        const int cx = 640, cy = 360, spacing = 29; // about 0.15 m apart at 2 m
        send({{"cmd", "pointer"}, {"x", cx}, {"y", cy}, {"action", "down"}});
        step(1);
        for (int j = -4; j <= 4; ++j)
            for (int i = -4; i <= 4; ++i) {
                send({{"cmd", "pointer"},
                      {"x", cx + i * spacing},
                      {"y", cy + j * spacing},
                      {"action", "move"}});
                step(4);
            }
        send({{"cmd", "pointer"}, {"x", cx}, {"y", cy}, {"action", "up"}});
        step(2);
    }

    // Drives the car into the exit bay as a player steers: along the street, then into the bay,
    // at a walking pace.
    bool driveToTheBay() {
        const Json bay = send({{"cmd", "find"}, {"path", "Outside/CarExit"}})["position"];
        const double waypoints[][2] = {{-8.0, -14.6}, {bay["x"].get<double>(), bay["z"].get<double>()}};
        auto arrived = [this] { return fields("Outside/CarExit", "ExitCar").value("isExit", false); };
        size_t next = 0;
        double lastX = 0.0, lastZ = 0.0;
        for (int tick = 0; tick < 900 && !arrived(); ++tick) {
            const Json car = send({{"cmd", "find"}, {"path", "Outside/PlayerCar"}});
            const double x = car["position"]["x"].get<double>(), z = car["position"]["z"].get<double>();
            double dx = waypoints[next][0] - x, dz = waypoints[next][1] - z;
            if (std::hypot(dx, dz) < 3.0 && next == 0) ++next;
            dx = waypoints[next][0] - x;
            dz = waypoints[next][1] - z;
            const double wanted = std::atan2(dx, dz) * 180.0 / M_PI;
            const double error =
                std::fmod(wanted - car["rotation"]["y"].get<double>() + 540.0, 360.0) - 180.0;
            const double speed = tick == 0 ? 0.0 : std::hypot(x - lastX, z - lastZ) / (4.0 / 60.0);
            lastX = x;
            lastZ = z;
            send({{"cmd", "button"}, {"name", "SteerRight"}, {"action", error > 4.0 ? "press" : "release"}});
            send({{"cmd", "button"}, {"name", "SteerLeft"}, {"action", error < -4.0 ? "press" : "release"}});
            send({{"cmd", "button"}, {"name", "Accelerate"}, {"action", speed < 4.0 ? "press" : "release"}});
            step(4);
        }
        for (const char* b : {"SteerRight", "SteerLeft", "Accelerate"})
            send({{"cmd", "button"}, {"name", b}, {"action", "release"}});
        step(2);
        return arrived();
    }

    // Bills the front customer's goods; the kind of payment the terminal then asks for ("cash",
    // "card"), or empty when nobody stood ready.
    std::string billTheFrontCustomer() {
        const Json queue = fields(kCounter, "CheckOutCounter")["customers"];
        if (queue.empty() || queue[0].is_null()) return {};
        const Json customer = fields(queue[0].get<std::string>(), "Customer");
        if (!customer.value("itemsPlaced", false) || customer["pickedItems"].empty()) return {};
        expectLine("a customer's goods on the counter");
        for (const Json& picked : customer["pickedItems"]) {
            const Json item = picked.value("item", Json());
            if (!item.is_string()) continue;
            const Json at = send({{"cmd", "screenpoint"}, {"path", item}});
            send({{"cmd", "pointer"}, {"x", at["x"]}, {"y", at["y"]}, {"action", "tap"}});
            step(3);
        }
        run(0.5f);
        if (active(storepath::kChangePanel)) return "cash";
        if (active(storepath::kCardPanel)) return "card";
        return {};
    }
    void payCash() {
        int64_t cents =
            std::llround(std::strtod(text(storepath::kChangeDue).substr(1).c_str(), nullptr) * 100.0);
        for (const std::string& button : changeButtons(cents))
            send({{"cmd", "click"}, {"path", button}});
        send({{"cmd", "click"}, {"path", storepath::kGiveChange}});
        run(0.3f);
    }
    void payByCard() {
        const std::string bill = text(storepath::kBillTotal);
        for (char c : bill.substr(1))
            send({{"cmd", "click"},
                  {"path", std::string("PaymentCanvas/CardPanel/") +
                               (c == '.' ? "KeyPoint" : std::string("Key") + c)}});
        send({{"cmd", "click"}, {"path", storepath::kKeyOk}});
        run(0.3f);
    }
};

TEST(FirstHour, theInstructionLineAlwaysSaysTheNextStepFromTheStartUpToTheThirdDay) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("storekeeper-firsthour-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    FirstHour play(dir);

    // Start-up and consent, the menu and its first-run welcome, free play.
    play.run(3.0f);
    ASSERT_TRUE(play.active("ConsentForm/Window/Accept"));
    play.click("ConsentForm/Window/Accept");
    play.run(6.0f);
    play.letAdvertsPass();
    ASSERT_TRUE(play.exists(mainmenupath::kMenuCanvas));
    play.click(mainmenupath::kStartBonusOk);
    play.click(mainmenupath::kPlayButton);
    play.throughLoading();
    play.click(modepath::kFreePlayButton);
    play.throughLoading();
    ASSERT_TRUE(play.exists(storepath::kStoreSign));
    play.expectLine("free play opens on a new game");

    // The dealer sells the store; its cut-scene hides the whole HUD, the line with it.
    play.use(storepath::kDealer, 1.6f);
    ASSERT_TRUE(play.active("HUD/PurchasePanel"));
    play.click("HUD/PurchasePanel/PurchaseButton");
    play.run(15.0f);
    play.click("HUD/PurchaseCongratsPanel/OkButton");
    play.expectLine("the store is bought");

    // The dirty store: lights, basket, trash, broom, stains.
    play.use(storepath::kEntrance, 2.0f);
    play.run(1.5f);
    play.send({{"cmd", "aim"}, {"path", "Store/DirtyStage/Lever"}, {"distance", 3.0}});
    play.run(0.5f);
    play.expectLine("in at the doors");
    EXPECT_FALSE(play.active("TutorialCanvas/StoreStockTutorialHolder/Card"))
        << "the stocking card is the working store's";
    play.use("Store/DirtyStage/Lever", 1.5f);
    play.run(0.5f);
    play.expectLine("the lever");
    play.use("Store/DirtyStage/Basket", 1.3f);
    play.run(0.5f);
    play.expectLine("the basket");
    for (const std::string& trash : play.paths("Trash")) {
        play.use(trash, 1.2f);
        play.run(0.3f);
    }
    play.expectLine("the last piece of trash");
    play.use("Store/DirtyStage/CleaningTask/BroomHolder/Broom", 1.5f);
    play.run(0.5f);
    play.expectLine("the broom");
    play.send({{"cmd", "aim"}, {"path", storepath::kStoreSign}, {"distance", 2.0}});
    play.run(0.5f);
    play.send({{"cmd", "aim"}, {"path", "Store/DirtyStage/Lever"}, {"distance", 3.0}});
    play.run(0.5f);
    play.expectLine("out through the doors and back while sweeping");
    const std::string broom = play.paths("BroomCleaning").at(0);
    play.send({{"cmd", "button"}, {"name", "Clean"}, {"action", "press"}});
    for (const std::string& stain : play.paths("MeshRenderer")) {
        if (stain.find("/Stains/") == std::string::npos || play.active("HUD/CongratsPanel")) continue;
        const size_t before = play.fields(broom, "BroomCleaning")["names"].size();
        for (int pass = 0; pass < 4 && play.fields(broom, "BroomCleaning")["names"].size() == before; ++pass)
            play.scrub(stain);
    }
    play.send({{"cmd", "button"}, {"name", "Clean"}, {"action", "release"}});
    ASSERT_TRUE(play.active("HUD/CongratsPanel"));
    play.expectLine("the tenth stain");
    play.run(1.0f);
    EXPECT_FALSE(play.active("Store/DirtyStage/CleaningTask/Stains")) << "stains left on the clean floor";
    play.click("HUD/CongratsPanel/CloseButton");
    play.run(16.0f);
    play.expectLine("the clean store revealed");

    // Day 1: order, stock, price, open.
    play.use(storepath::kLaptop, 1.2f);
    play.step(2);
    play.expectLine("the laptop opened");
    play.click(std::string(kTShirts) + "/Plus");
    play.click(std::string(kTShirts) + "/AddToCart");
    play.click(storepath::kShopBuy);
    play.expectLine("an order placed");
    play.wait(31.0f);
    play.expectLine("the delivery on the mat");
    for (int box = 0; box < 2; ++box) {
        play.use("Outside/Delivery/DropOff/T-Shirt Box", 2.0f);
        play.expectLine("a box carried");
        play.use(kShelf, 1.6f);
        play.run(2.0f);
        play.expectLine("the box emptied onto the shelf");
        play.use(storepath::kDustBin, 1.8f);
    }
    play.expectLine("the last empty box in the bin");
    play.use(std::string(kShelf) + "/PriceTag", 1.0f);
    play.click(storepath::kPricePlus);
    play.click(storepath::kPriceSet);
    play.expectLine("the price set");
    play.send({{"cmd", "aim"}, {"path", storepath::kKerb}, {"distance", 3.0}});
    play.use(storepath::kStoreSign, 1.6f);
    play.run(0.6f);
    play.expectLine("the store opened");

    // Serve cash and card until the closing hour, then the customers still inside.
    play.use(kCounter, 1.5f);
    play.expectLine("the counter held");
    bool cash = false, card = false, closed = false;
    for (int turn = 0; turn < 3000; ++turn) {
        const std::string payment = play.billTheFrontCustomer();
        if (payment == "cash") {
            play.expectLine("goods billed, paid cash");
            play.payCash();
            cash = true;
        } else if (payment == "card") {
            play.expectLine("goods billed, paid by card");
            play.payByCard();
            card = true;
        } else {
            play.run(1.0f);
        }
        play.letAdvertsPass();
        if (!closed && play.active(storepath::kDayEndPanel)) {
            closed = true;
            play.expectLine("the closing hour");
        }
        if (closed && play.fields(kCounter, "CheckOutCounter")["customers"].empty()) break;
    }
    ASSERT_TRUE(closed);
    EXPECT_TRUE(cash && card) << "served cash " << cash << ", card " << card;
    play.expectLine("the closing hour");

    // Days 2 and 3 begin by the car down the street.
    for (int day = 2; day <= 3; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        play.click(storepath::kEndDayButton);
        play.wait(1.2f);
        play.wait(1.3f);
        play.expectLine("the next day begins");
        EXPECT_LT(distance(play.position("Outside/PlayerCar"), play.position("Outside/StartPlaces/Car")), 0.1)
            << "the car is back at its place down the street";
        EXPECT_LT(distance(play.position("Player"), play.position("Outside/StartPlaces/Player")), 0.1)
            << "and the player beside it";
        play.use("Outside/PlayerCar", 2.2f);
        play.expectLine("in the car");
        ASSERT_TRUE(play.driveToTheBay());
        play.run(1.0f);
        play.letAdvertsPass();
        play.expectLine("set down at the doors");
        play.use(storepath::kEntrance, 2.0f);
        play.send({{"cmd", "aim"}, {"path", kShelf}, {"distance", 2.0}});
        play.run(0.5f);
        play.expectLine("in the store with its shelves sold out");
        // The day's end without its customers: the clock set to its last minute.
        play.send({{"cmd", "set"},
                   {"path", "TimeManager"},
                   {"component", "TimeManager"},
                   {"fields", {{"currentTime", 719.5}}}});
        play.wait(3.0f);
        ASSERT_TRUE(play.active(storepath::kDayEndPanel));
        play.expectLine("the closing hour");
    }
    EXPECT_EQ(play.quit(), 0);
    std::filesystem::remove_all(dir);
}

} // namespace

#include "autoplay/StoreBot.h"

#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The shelf the bot keeps and the laptop row of its goods (the first of the everyday goods).
constexpr const char* kShelf = "Store/Island/ClothesShelf";
constexpr const char* kRow = "LaptopCanvas/StorePanel/EverydayList/Viewport/Content/EverydayRow";
constexpr const char* kBox = "Outside/Delivery/DropOff/T-Shirt Box";
constexpr const char* kCounter = "Store/CheckoutCounter";
constexpr int kItemsPerBox = 4;
constexpr double kBoxPrice = 50.0;
constexpr int kMostBoxesWaiting = 4; // the drop-off holds four
constexpr int kProfitPercent = 20;
constexpr double kLongestDaySeconds = 2.0 * 720.0;

int64_t centsOf(const std::string& text) {
    const std::string number = !text.empty() && text[0] == '$' ? text.substr(1) : text;
    return std::llround(std::strtod(number.c_str(), nullptr) * 100.0);
}

std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

std::string StoreBot::DayReport::jsonLine() const {
    Json line = Json::object();
    line["day"] = day;
    line["customersServed"] = customersServed;
    line["goodsSold"] = goodsSold;
    line["revenue"] = Json::parse(number(revenue));
    line["spent"] = Json::parse(number(spent));
    line["balance"] = Json::parse(number(balance));
    return line.dump();
}

Json StoreBot::command(const Json& c) {
    Json answer = send_(c);
    if (trace_) std::fprintf(stderr, "%s -> %s\n", c.dump().c_str(), answer.dump().substr(0, 300).c_str());
    if (!ok(answer)) Log::warning("StoreBot: " + c.dump() + " -> " + answer.dump());
    const std::string cmd = c.value("cmd", "");
    if (cmd == "step" || cmd == "run" || cmd == "click") letAnAdvertPass();
    return answer;
}

// An advert can come at any moment of play (the periodic one, the counter's, the laptop's), always
// behind the store's loading panel: wait while it is up, then close the advert as a player does.
void StoreBot::letAnAdvertPass() {
    if (waitingOutAnAdvert_) return;
    auto preparing = [this] {
        return send_({{"cmd", "find"}, {"path", "LoadingAdCanvas/LoadingAdPanel"}})
            .value("activeInHierarchy", false);
    };
    if (!preparing()) return;
    waitingOutAnAdvert_ = true;
    for (double waited = 0.0; waited < 10.0 && preparing(); waited += 0.5)
        send_({{"cmd", "run"}, {"seconds", 0.5}});
    send_({{"cmd", "step"}, {"frames", 2}}); // the advert comes up the frame after the panel goes
    closeTheAdvert();
    waitingOutAnAdvert_ = false;
}

// A first-time tutorial card on the screen is read and dismissed with its button.
void StoreBot::dismissTutorials() {
    const Json holders = command({{"cmd", "query"}, {"component", "ShowTutorial"}});
    for (const Json& path : holders.value("paths", Json::array())) {
        if (!path.is_string()) continue;
        const Json card = fields(path.get<std::string>(), "ShowTutorial").value("Tutorial", Json());
        if (card.is_string() && command({{"cmd", "find"}, {"path", card}}).value("activeInHierarchy", false))
            click(card.get<std::string>() + "/GotIt");
    }
}

Json StoreBot::fields(const std::string& path, const std::string& component) {
    Json answer = command({{"cmd", "get"}, {"path", path}, {"component", component}});
    return answer.contains("fields") ? answer["fields"] : Json::object();
}

std::string StoreBot::text(const std::string& path) {
    return command({{"cmd", "text"}, {"path", path}}).value("text", "");
}

bool StoreBot::active(const std::string& path) {
    return command({{"cmd", "find"}, {"path", path}}).value("active", false);
}

double StoreBot::pref(const std::string& key, double fallback) {
    const Json answer = command({{"cmd", "prefs"}, {"key", key}});
    const auto value = answer.find("value");
    return answer.value("exists", false) && value != answer.end() && value->is_number() ? value->get<double>()
                                                                                        : fallback;
}

void StoreBot::run(double seconds) {
    command({{"cmd", "run"}, {"seconds", seconds}});
}

void StoreBot::aimAndUse(const std::string& path, double distance) {
    command({{"cmd", "aim"}, {"path", path}, {"distance", distance}});
    command({{"cmd", "step"}, {"frames", 2}});
    command({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}});
    command({{"cmd", "step"}, {"frames", 3}});
}

void StoreBot::click(const std::string& path) {
    command({{"cmd", "click"}, {"path", path}});
}

bool StoreBot::begin() {
    return ok(command({{"cmd", "load"}, {"scene", "Store"}}));
}

bool StoreBot::playDay(DayReport& report) {
    report = DayReport{};
    report.day = text("HUD/ClockPanel/DayText");
    if (report.day.empty()) {
        Log::error("StoreBot: no clock on the HUD; is the store loaded?");
        return false;
    }
    report.startBalance = pref("DayStartCoins", pref("Coins", 1300.0));
    dismissTutorials();
    restock();
    openTheStore();
    dismissTutorials();
    serveTheDay();
    if (!active("HUD/DayEndPanel")) {
        Log::error("StoreBot: the day did not end");
        return false;
    }
    report.customersServed = int32_t(pref("DayCustomersServed", 0));
    report.goodsSold = int32_t(pref("DayGoodsSold", 0));
    report.revenue = pref("DayRevenueCents", 0) / 100.0;
    report.spent = pref("DaySpentCents", 0) / 100.0;
    report.balance = pref("Coins", 1300.0);
    click("HUD/DayEndPanel/EndDayButton");
    run(2.2);
    closeTheAdvert();
    report.objects =
        int64_t(command({{"cmd", "query"}, {"component", "Transform"}}).value("paths", Json::array()).size());
    return true;
}

// Orders enough boxes to fill the shelf when it is below half, as far as the money goes, waits
// for them and carries each in; the empty boxes go into the bin.
void StoreBot::restock() {
    const Json shelf = fields(kShelf, "Shelf");
    const int capacity = int(shelf.value("positionsToPlace", Json::array()).size());
    const int stocked = int(shelf.value("placedItems", Json::array()).size());
    if (capacity == 0 || stocked * 2 >= capacity) return;
    const double money = pref("Coins", 1300.0);
    const int wanted =
        std::min({(capacity - stocked) / kItemsPerBox, int(money / kBoxPrice), kMostBoxesWaiting});
    if (wanted <= 0) return;

    aimAndUse("Store/Laptop", 1.2);
    command({{"cmd", "step"}, {"frames", 2}});
    // The row remembers its last quantity: count up or down to what is wanted.
    for (int guard = 0; guard < 20; ++guard) {
        const int shown = std::atoi(text(std::string(kRow) + "/Quantity").c_str());
        if (shown == wanted) break;
        click(std::string(kRow) + (shown < wanted ? "/Plus" : "/Minus"));
    }
    click(std::string(kRow) + "/AddToCart");
    click("LaptopCanvas/StorePanel/Buy");
    if (active("LaptopCanvas/StorePanel")) click("LaptopCanvas/StorePanel/Close");

    // The countdown, then the boxes one by one.
    for (double waited = 0.0; waited < 40.0; waited += 1.0) {
        const Json dropOff = command({{"cmd", "find"}, {"path", "Outside/Delivery/DropOff"}});
        if (int(dropOff.value("children", Json::array()).size()) >= wanted) break;
        run(1.0);
    }
    for (int box = 0; box < wanted; ++box) {
        if (!active(kBox)) break;
        aimAndUse(kBox, 2.0);
        aimAndUse(kShelf, 1.6);
        run(2.0);
        aimAndUse("Store/DustBin", 1.8);
    }
    // A fifth on top of the cost, read off the panel: a freshly stocked shelf may have lost it.
    aimAndUse(std::string(kShelf) + "/PriceTag", 1.0);
    for (int guard = 0; guard < 40; ++guard) {
        const int percent = std::atoi(text("PriceCanvas/SetPricePanel/Percent").c_str());
        if (percent == kProfitPercent) break;
        click(percent < kProfitPercent ? "PriceCanvas/SetPricePanel/Plus"
                                       : "PriceCanvas/SetPricePanel/Minus");
    }
    click("PriceCanvas/SetPricePanel/SetPrice");
}

void StoreBot::closeTheAdvert() {
    for (double waited = 0.0; waited < 60.0; waited += 0.5) {
        const Json overlay = send_({{"cmd", "find"}, {"path", "AdOverlay"}});
        if (!overlay.value("activeInHierarchy", false)) return;
        const Json closer = send_({{"cmd", "find"}, {"path", "AdOverlay/Window/Close"}});
        if (closer.value("activeInHierarchy", false))
            send_({{"cmd", "click"}, {"path", "AdOverlay/Window/Close"}});
        run(0.5);
    }
    Log::warning("StoreBot: the advert did not close");
}

void StoreBot::openTheStore() {
    command({{"cmd", "aim"}, {"path", "Outside/TownEdge/Kerb"}, {"distance", 3.0}}); // out on the pavement
    aimAndUse("Outside/StoreSign", 1.6);
    run(0.6);
    aimAndUse(kCounter, 1.5);
}

void StoreBot::serveTheDay() {
    for (double played = 0.0; played < kLongestDaySeconds;) {
        if (!serveTheFrontCustomer()) {
            run(1.0);
            played += 1.0;
        }
        if (active("HUD/DayEndPanel") && fields(kCounter, "CheckOutCounter")["customers"].empty() &&
            !anyoneInside())
            return;
    }
}

bool StoreBot::serveTheFrontCustomer() {
    const Json queue = fields(kCounter, "CheckOutCounter").value("customers", Json::array());
    if (queue.empty() || !queue[0].is_string()) return false;
    const Json customer = fields(queue[0].get<std::string>(), "Customer");
    const Json goods = customer.value("pickedItems", Json::array());
    // Ready when its goods lie on the counter; with none left it has paid and is leaving.
    if (!customer.value("itemsPlaced", false) || goods.empty()) return false;
    for (const Json& picked : goods) {
        if (!picked.value("item", Json()).is_string()) continue;
        const Json at = command({{"cmd", "screenpoint"}, {"path", picked["item"]}});
        if (!at.value("inFront", false)) continue;
        command({{"cmd", "pointer"}, {"x", at["x"]}, {"y", at["y"]}, {"action", "tap"}});
        command({{"cmd", "step"}, {"frames", 3}});
    }
    run(0.5);
    if (active("PaymentCanvas/ChangePanel"))
        payCash();
    else if (active("PaymentCanvas/CardPanel"))
        payByCard();
    return true;
}

void StoreBot::payCash() {
    struct Piece {
        int64_t cents;
        const char* button;
    };
    static constexpr Piece kPieces[] = {{5000, "Note50"}, {2000, "Note20"}, {1000, "Note10"}, {500, "Note5"},
                                        {100, "Coin1"},   {50, "Coin0.5"},  {25, "Coin0.25"}, {10, "Coin0.1"},
                                        {5, "Coin0.05"},  {1, "Coin0.01"}};
    int64_t left = centsOf(text("PaymentCanvas/ChangeScreen/ChangeDue"));
    for (const Piece& piece : kPieces)
        for (; left >= piece.cents; left -= piece.cents)
            click(std::string("PaymentCanvas/ChangePanel/") + piece.button);
    click("PaymentCanvas/ChangePanel/GiveChange");
}

void StoreBot::payByCard() {
    const std::string bill = text("HUD/CounterControls/BillPanel/TotalPrice");
    for (char c : bill.substr(bill.empty() ? 0 : 1))
        click(std::string("PaymentCanvas/CardPanel/") +
              (c == '.' ? std::string("KeyPoint") : std::string("Key") + c));
    click("PaymentCanvas/CardPanel/KeyOk");
}

bool StoreBot::anyoneInside() {
    const Json pool = command({{"cmd", "query"}, {"component", "Customer"}});
    for (const Json& path : pool.value("paths", Json::array()))
        if (path.is_string() && active(path.get<std::string>())) return true;
    return false;
}

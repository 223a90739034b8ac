#include "autoplay/StoreBot.h"

#include "catalog/Catalog.h"
#include "growth/Expansions.h"
#include "growth/GrowthOffers.h"
#include "market/Market.h"
#include "market/StoreRating.h"
#include "platform/Log.h"
#include "scenes/store/StorePaths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace storepath;

constexpr const char* kLaptopLists[] = {kElectronicsRows, kEverydayRows};
constexpr int kProfitPercent = 20; // without a market price on the panel
constexpr int kSliderStep = 5;     // the panel's plus and minus
constexpr int kTrialStep = 10;     // a trial prices this much (percent of cost) over the premium
constexpr int kMostPremium = 10;
constexpr double kTrialKeeps = 0.6;
constexpr double kStartingCoins = 1300.0; // the balance of a game never saved
constexpr double kLongestDaySeconds = 2.0 * 720.0;
constexpr int kMostBoxesADay = 16;           // what one morning's carrying leaves time for
constexpr double kPlaceSecondsPerItem = 0.3; // a shelf takes the goods out one by one
constexpr double kFarthestBoxMetres = 40.0;  // from the drop-off: the street and the store
constexpr double kHireMargin = 2000.0;       // hiring leaves this much for stock ...
constexpr double kWagesKeptDays = 10.0;      // ... beside this many days of the wage
// Growth: what the money may go to once a day's stock is safe.
constexpr double kGrowthReserve = 2000.0; // dollars kept for stock after any growth purchase
constexpr int kMostPlacedUnits = 6;       // units of its own the bot stands in the store
constexpr const char* kStoreLevelPanel = "HUD/StoreLevelPanel";

// Rounds instead of truncating because decimal amounts are inexact: "$0.29" times 100 is
// 28.999..., which a cast would turn into 28. Text that is no number gives 0.
int64_t centsOf(const std::string& text) {
    const std::string number = !text.empty() && text[0] == '$' ? text.substr(1) : text;
    return std::llround(std::strtod(number.c_str(), nullptr) * 100.0);
}

std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The goods a shelf holds, those customers took and have not paid for included: their places are
// theirs until then.
size_t shelfGoods(const Json& shelf) {
    return shelf.value("placedItems", Json::array()).size() +
           size_t(std::max(shelf.value("itemsWithCustomers", 0), 0));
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
    line["rating"] = Json::parse(number(rating));
    line["lostToPrice"] = lostToPrice;
    line["marketIndex"] = Json::parse(number(marketIndex));
    line["stockAtOpen"] = stockAtOpen;
    line["opened"] = opened;
    line["staff"] = staff;
    line["wages"] = Json::parse(number(wages));
    line["level"] = level;
    line["shelves"] = shelves;
    line["rooms"] = rooms;
    return line.dump();
}

Json StoreBot::command(const Json& c) {
    Json answer = send_(c);
    if (trace_) std::fprintf(stderr, "%s -> %s\n", c.dump().c_str(), answer.dump().substr(0, 2000).c_str());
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
        return send_({{"cmd", "find"}, {"path", kLoadingAdPanel}}).value("activeInHierarchy", false);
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
            click(card.get<std::string>() + "/" + kTutorialGotIt);
    }
}

// Gives an empty object when the answer has no fields, so callers can go straight on to value()
// with a default.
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

// A missing key and a value that is not a number both give the fallback.
double StoreBot::pref(const std::string& key, double fallback) {
    const Json answer = command({{"cmd", "prefs"}, {"key", key}});
    const auto value = answer.find("value");
    return answer.value("exists", false) && value != answer.end() && value->is_number() ? value->get<double>()
                                                                                        : fallback;
}

void StoreBot::run(double seconds) {
    command({{"cmd", "run"}, {"seconds", seconds}});
}

// The frames after aiming let the game take up the new view before the tap; those after it let the
// tap take effect before the next command.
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
    report.day = text(kDayText);
    if (report.day.empty()) {
        Log::error("StoreBot: no clock on the HUD; is the store loaded?");
        return false;
    }
    report.startBalance = pref("DayStartCoins", pref("Coins", kStartingCoins));
    dismissTutorials();
    dismissOverlays();
    grow();
    hireStaff();
    restock(++daysPlayed_);
    priceTheShelves();
    for (const auto& [shelf, items] : itemsAtOpen_)
        report.stockAtOpen += items;
    report.opened = openTheStore();
    dismissTutorials();
    serveTheDay();
    if (!active(kDayEndPanel)) {
        Log::error("StoreBot: the day did not end");
        return false;
    }
    report.customersServed = int32_t(pref("DayCustomersServed", 0));
    report.goodsSold = int32_t(pref("DayGoodsSold", 0));
    report.revenue = pref("DayRevenueCents", 0) / 100.0;
    report.spent = pref("DaySpentCents", 0) / 100.0;
    report.balance = pref("Coins", kStartingCoins);
    report.rating = pref("StoreRating", StoreRating::kStart);
    report.lostToPrice = int32_t(pref("DayLostToPrice", 0));
    report.marketIndex = Market::index();
    report.level = storeLevel();
    report.shelves =
        int32_t(command({{"cmd", "query"}, {"component", "Shelf"}}).value("paths", Json::array()).size());
    report.rooms = int32_t(fields(kExpansions, "Expansions").value("owned", Json::array()).size());
    learnFromTheDay();
    click(kEndDayButton);
    run(2.2);
    closeTheAdvert();
    // The wages leave the balance as the next day starts, and the day's figures keep them.
    const Json history =
        Json::parse(command({{"cmd", "prefs"}, {"key", "DayHistory"}}).value("value", "[]"), nullptr, false);
    if (history.is_array() && !history.empty()) report.wages = history.back().value("wagesCents", 0) / 100.0;
    report.balance = pref("Coins", kStartingCoins);
    report.staff = int32_t(fields(kStaffRoster, "StaffRoster").value("members", Json::array()).size());
    report.objects =
        int64_t(command({{"cmd", "query"}, {"component", "Transform"}}).value("paths", Json::array()).size());
    return true;
}

// ---- Growth -----------------------------------------------------------------------------------

std::vector<std::string> StoreBot::ownedLicences() {
    std::vector<std::string> owned;
    for (const Json& name : fields(kLicences, "Licences").value("owned", Json::array()))
        if (name.is_string()) owned.push_back(name.get<std::string>());
    return owned;
}

int32_t StoreBot::storeLevel() {
    return fields(kStoreLevelPanel, "StoreLevel").value("level", 1);
}

// Before the day's stock: a licence the level allows, then a shelf unit for the goods that have
// too few shelves, each only while the money left keeps the day's stock safe; then any unit in
// its box is carried in and placed.
void StoreBot::grow() {
    double money = pref("Coins", kStartingCoins);
    const bool licence = buyLicences(money);
    const bool room = buyARoom(money);
    const bool unit = buyAShelfUnit(money);
    if (licence || room || unit) {
        click(kGoodsTab); // the laptop opens where it was left: on its goods for the restock
        click(kShopClose);
        closeTheAdvert();
    }
    placeTheFlatPacks();
}

bool StoreBot::buyLicences(double& money) {
    const std::vector<std::string> owned = ownedLicences();
    const int32_t level = storeLevel();
    bool opened = false;
    for (const LicenceOffer& offer : GrowthOffers::builtIn().licences) {
        if (std::find(owned.begin(), owned.end(), offer.name) != owned.end() || level < offer.level ||
            money - offer.price < kGrowthReserve)
            continue;
        if (!opened) {
            aimAndUse(kLaptop, 1.2);
            command({{"cmd", "step"}, {"frames", 2}});
            if (!active(kShopPanel)) return false;
            opened = true;
        }
        click(kLicencesTab);
        command({{"cmd", "step"}, {"frames", 12}});
        const std::string row = std::string(kLicenceRows) + "/" + offer.name + " Row";
        scrollIntoView(row);
        click(row + "/Buy");
        const std::vector<std::string> now = ownedLicences();
        if (std::find(now.begin(), now.end(), offer.name) != now.end()) money -= offer.price;
    }
    return opened;
}

// The next room the level allows, while the money left keeps twice the reserve kept for stock: a
// room is the largest thing the store buys, and a day begun on its last few dollars sold nothing.
bool StoreBot::buyARoom(double& money) {
    const Json owned = fields(kExpansions, "Expansions").value("owned", Json::array());
    const int32_t level = storeLevel();
    for (const ExpansionOffer& offer : ExpansionTable::builtIn().expansions) {
        if (std::find(owned.begin(), owned.end(), Json(offer.name)) != owned.end()) continue;
        if (!offer.after.empty() && std::find(owned.begin(), owned.end(), Json(offer.after)) == owned.end())
            return false;
        if (level < offer.level || money - offer.price < 2 * kGrowthReserve) return false;
        if (!active(kShopPanel)) {
            aimAndUse(kLaptop, 1.2);
            command({{"cmd", "step"}, {"frames", 2}});
            if (!active(kShopPanel)) return false;
        }
        click(kExpansionsTab);
        command({{"cmd", "step"}, {"frames", 12}});
        click(std::string(kExpansionsPage) + "/" + offer.name + " Row/Buy");
        const Json now = fields(kExpansions, "Expansions").value("owned", Json::array());
        if (std::find(now.begin(), now.end(), Json(offer.name)) == now.end()) return true;
        money -= offer.price;
        return true;
    }
    return false;
}

// The shelf type whose goods (those the store may order) most outnumber its shelves gets a unit.
bool StoreBot::buyAShelfUnit(double& money) {
    knowTheShelves();
    int standing = 0;
    for (const Json& unit : fields(kPlacedShelves, "PlacedShelves").value("units", Json::array()))
        standing += !unit.value("sold", false);
    const int boxed =
        int(command({{"cmd", "query"}, {"component", "FlatPack"}}).value("paths", Json::array()).size());
    if (standing + boxed >= kMostPlacedUnits || boxed > 0) return false;
    const std::vector<std::string> owned = ownedLicences();
    std::map<std::string, int> kinds, shelves;
    for (const CatalogEntry& e : Catalog::builtIn().goods)
        if (e.licence.empty() || std::find(owned.begin(), owned.end(), e.licence) != owned.end())
            ++kinds[e.shelfType];
    for (const std::string& path : shelves_)
        ++shelves[fields(path, "Shelf").value("itemInfo", Json::object()).value("shelfType", "")];
    const ShelfUnitOffer* best = nullptr;
    int bestShort = 0;
    for (const ShelfUnitOffer& offer : GrowthOffers::builtIn().shelfUnits) {
        const int shortOf = kinds[offer.shelfType] - shelves[offer.shelfType];
        if (shortOf > bestShort && money - offer.price >= kGrowthReserve) {
            best = &offer;
            bestShort = shortOf;
        }
    }
    if (!best) return false;
    if (!active(kShopPanel)) {
        aimAndUse(kLaptop, 1.2);
        command({{"cmd", "step"}, {"frames", 2}});
        if (!active(kShopPanel)) return false;
    }
    click(kShelvesTab);
    command({{"cmd", "step"}, {"frames", 12}});
    const std::string row =
        std::string(kShelvesPage) + "/UnitsForSale/Viewport/Content/" + best->name + " Row";
    scrollIntoView(row);
    click(row + "/Buy");
    money -= best->price;
    return true;
}

// Every unit in its box: picked up where it lies, carried into the store and placed.
void StoreBot::placeTheFlatPacks() {
    for (int guard = 0; guard < kMostPlacedUnits; ++guard) {
        std::string lying;
        for (const Json& path :
             command({{"cmd", "query"}, {"component", "FlatPack"}}).value("paths", Json::array()))
            if (path.is_string() &&
                fields(path.get<std::string>(), "FlatPack").value("carrier", Json()).is_null()) {
                lying = path.get<std::string>();
                break;
            }
        if (lying.empty()) return;
        if (!carriedBox().empty()) command({{"cmd", "button"}, {"name", "Throw"}, {"action", "tap"}});
        aimAndUse(lying, 1.4);
        if (carriedBox().empty()) return; // could not take it
        if (!placeCarriedUnit()) {
            command({{"cmd", "button"}, {"name", "Throw"}, {"action", "tap"}}); // leaves placement
            command({{"cmd", "step"}, {"frames", 2}});
            command({{"cmd", "button"}, {"name", "Throw"}, {"action", "tap"}}); // puts the box down
            command({{"cmd", "step"}, {"frames", 2}});
            return;
        }
        shelves_.clear(); // a new shelf to stock
    }
}

// In the store with the box, Use enters placement; the first floor point (walls first, then the
// floor in rows) where the rules allow a turn of the unit is where it goes.
bool StoreBot::placeCarriedUnit() {
    command({{"cmd", "aim"}, {"path", kCounter}, {"distance", 2.5}});
    command({{"cmd", "step"}, {"frames", 2}});
    command({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}});
    command({{"cmd", "step"}, {"frames", 2}});
    const std::string ghost = "Store/ShelfGhost";
    if (fields(ghost, "ShelfGhost").value("shelfType", "").empty()) return false;
    auto call = [&](const char* method, const Json& args) {
        return command({{"cmd", "call"},
                        {"path", ghost},
                        {"component", "ShelfGhost"},
                        {"method", method},
                        {"args", args}})
            .value("result", Json());
    };
    std::vector<std::pair<float, float>> spots;
    for (float x = -6.4f; x <= 6.4f; x += 1.6f)
        spots.emplace_back(x, 11.6f); // the back wall
    for (float z = 10.0f; z >= 2.0f; z -= 1.0f) {
        spots.emplace_back(-7.3f, z); // the side walls
        spots.emplace_back(7.3f, z);
    }
    for (float z = 9.5f; z >= 2.5f; z -= 1.4f)
        for (float x = -5.5f; x <= 5.5f; x += 1.6f)
            spots.emplace_back(x, z);
    for (const auto& [x, z] : spots)
        for (int turn = 0; turn < 4; ++turn) {
            if (call("AimAt", Json::array({x, z})) == Json(true)) {
                command({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}});
                command({{"cmd", "step"}, {"frames", 3}});
                if (fields(ghost, "ShelfGhost").value("shelfType", "").empty()) return true;
            }
            call("Turn", Json::array());
        }
    return false;
}

// Every shelf below half full gets boxes of goods that fit it, as far as the money goes: the
// goods it holds, or for an empty shelf goods of its kind in turn from day to day. The boxes are
// bought in one cart, carried in as they arrive, and the empty ones go into the bin.
void StoreBot::restock(int dayNumber) {
    knowTheShelves();
    carryIn(boxesOnTheirWay()); // bought before the game was last left
    if (!anyShelfLow()) return;
    aimAndUse(kLaptop, 1.2);
    command({{"cmd", "step"}, {"frames", 2}});
    if (!active(kShopPanel)) {
        Log::warning("StoreBot: the laptop did not open");
        return;
    }
    // The rows show their goods once the shop is open.
    const std::vector<Order> orders = planOrders(dayNumber);
    if (orders.empty()) {
        click(kShopClose);
        closeTheAdvert();
        return;
    }
    int boxes = 0;
    for (const Order& order : orders) {
        scrollIntoView(order.row);
        // A row remembers its last quantity: count up or down to what is wanted.
        for (int guard = 0; guard < 40; ++guard) {
            const int shown = std::atoi(text(order.row + "/" + kRowQuantity).c_str());
            if (shown == order.boxes) break;
            click(order.row + "/" + (shown < order.boxes ? kRowPlus : kRowMinus));
        }
        click(order.row + "/" + kRowAddToCart);
        boxes += order.boxes;
    }
    click(kShopBuy);
    if (active(kShopPanel)) { // not bought after all (money): empty the cart
        click(kShopClear);
        click(kShopClose);
        closeTheAdvert();
        return;
    }
    carryIn(boxes);
}

int StoreBot::boxesPending() {
    return int(fields(kDelivery, "ManageDelivery").value("productID", Json::array()).size());
}

int StoreBot::boxesOnTheirWay() {
    return boxesPending() + int(boxesLyingAbout().size());
}

// Drags the row's list, as a finger would, until the whole row shows in the list's window: a
// press on a row hidden under the window's edge meets whatever lies there.
void StoreBot::scrollIntoView(const std::string& row) {
    const std::string window = row.substr(0, row.rfind("/Content/")); // the list's viewport
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Json shown = command({{"cmd", "screenpoint"}, {"path", row}}).value("rect", Json());
        const Json view = command({{"cmd", "screenpoint"}, {"path", window}}).value("rect", Json());
        if (!shown.is_object() || !view.is_object()) return;
        const double top = shown.value("y", 0.0), bottom = top + shown.value("height", 0.0);
        const double viewTop = view.value("y", 0.0), viewBottom = viewTop + view.value("height", 0.0);
        if (top >= viewTop && bottom <= viewBottom) return;
        const double x = view.value("x", 0.0) + view.value("width", 0.0) * 0.5;
        const double from = (viewTop + viewBottom) * 0.5;
        const double to = from - ((top + bottom) * 0.5 - from); // the row's middle to the window's
        command({{"cmd", "pointer"}, {"x", x}, {"y", from}, {"action", "down"}});
        command({{"cmd", "step"}, {"frames", 1}});
        for (int part = 1; part <= 6; ++part) {
            command(
                {{"cmd", "pointer"}, {"x", x}, {"y", from + (to - from) * part / 6.0}, {"action", "move"}});
            command({{"cmd", "step"}, {"frames", 1}});
        }
        command({{"cmd", "step"}, {"frames", 4}}); // held still before letting go: no glide
        command({{"cmd", "pointer"}, {"x", x}, {"y", to}, {"action", "up"}});
        command({{"cmd", "step"}, {"frames", 2}});
    }
    Log::warning("StoreBot: could not bring " + row + " into view");
}

void StoreBot::knowTheShelves() {
    if (shelves_.empty())
        for (const Json& path :
             command({{"cmd", "query"}, {"component", "Shelf"}}).value("paths", Json::array()))
            if (path.is_string()) shelves_.push_back(path.get<std::string>());
}

bool StoreBot::anyShelfLow() {
    knowTheShelves();
    for (const std::string& path : shelves_) {
        const Json shelf = fields(path, "Shelf");
        const size_t capacity = shelf.value("positionsToPlace", Json::array()).size();
        if (capacity > 0 && shelfGoods(shelf) * 2 < capacity) return true;
    }
    return false;
}

std::vector<StoreBot::Order> StoreBot::planOrders(int dayNumber) {
    // The shop's rows, each with its goods as the catalog describes them.
    struct Row {
        std::string path;
        const CatalogEntry* goods;
        double boxPrice;
    };
    std::vector<Row> rows;
    const std::vector<std::string> owned = ownedLicences(); // goods of other licences cannot be ordered
    for (const char* list : kLaptopLists)
        for (const Json& name : command({{"cmd", "find"}, {"path", list}}).value("children", Json::array())) {
            if (!name.is_string()) continue;
            const std::string path = std::string(list) + "/" + name.get<std::string>();
            const Json product = fields(path, "Product");
            const CatalogEntry* goods = Catalog::builtIn().find(product.value("itemID", -1));
            const bool open = goods && (goods->licence.empty() ||
                                        std::find(owned.begin(), owned.end(), goods->licence) != owned.end());
            if (open) rows.push_back({path, goods, product.value("boxPrice", 0.0)});
        }

    // What each low shelf could take, then one box at a time round the shelves while the money
    // lasts, so that every shelf gets some before any gets all.
    std::vector<Order> wanted;
    std::vector<int> most;
    std::vector<double> boxPrices;
    for (size_t index = 0; index < shelves_.size(); ++index) {
        const Json shelf = fields(shelves_[index], "Shelf");
        const Json info = shelf.value("itemInfo", Json::object());
        const int capacity = int(shelf.value("positionsToPlace", Json::array()).size());
        const int stocked = int(shelfGoods(shelf));
        if (capacity == 0 || stocked * 2 >= capacity) continue;
        std::vector<const Row*> fitting;
        for (const Row& row : rows)
            if (row.goods->shelfType == info.value("shelfType", "") &&
                (stocked == 0 || row.goods->itemName == info.value("itemName", "")))
                fitting.push_back(&row);
        if (fitting.empty()) continue;
        const Row& row = *fitting[(size_t(dayNumber) + index) % fitting.size()];
        const int perBox = std::max(row.goods->itemsPerBox, 1);
        if ((capacity - stocked) / perBox <= 0 || row.boxPrice <= 0.0) continue;
        wanted.push_back({shelves_[index], row.path, row.goods->itemName, 0, perBox});
        most.push_back((capacity - stocked) / perBox);
        boxPrices.push_back(row.boxPrice);
    }
    double money = pref("Coins", kStartingCoins);
    int total = 0;
    for (bool added = true; added && total < kMostBoxesADay;) {
        added = false;
        for (size_t i = 0; i < wanted.size() && total < kMostBoxesADay; ++i)
            if (wanted[i].boxes < most[i] && boxPrices[i] <= money) {
                ++total;
                ++wanted[i].boxes;
                money -= boxPrices[i];
                added = true;
            }
    }
    std::erase_if(wanted, [](const Order& order) { return order.boxes == 0; });
    return wanted;
}

// The boxes with goods in them that a player sees lying about: those waiting at the drop-off
// first, then any put down elsewhere, each by a path that tells it from its namesakes. Not one
// that is carried, that stands on a shelf, or that is out of reach: fallen out of the world, or
// knocked flying over the town (aiming at it from the ground puts the player out past the town's
// edge, where there is no floor to stand on).
std::vector<std::string> StoreBot::boxesLyingAbout() {
    std::vector<std::string> atDropOff, elsewhere;
    const Json dropOff = command({{"cmd", "find"}, {"path", kDropOff}});
    const Json dropOffAt = dropOff.value("position", Json::object());
    const double floor = dropOffAt.value("y", 0.0) - 5.0, ceiling = dropOffAt.value("y", 0.0) + 3.0;
    auto withinReach = [&](const Json& at) {
        const double y = at.value("y", 0.0);
        const double dx = at.value("x", 0.0) - dropOffAt.value("x", 0.0);
        const double dz = at.value("z", 0.0) - dropOffAt.value("z", 0.0);
        return y >= floor && y <= ceiling && dx * dx + dz * dz <= kFarthestBoxMetres * kFarthestBoxMetres;
    };
    for (const Json& path :
         command({{"cmd", "query"}, {"component", "Collectable"}}).value("paths", Json::array())) {
        if (!path.is_string()) continue;
        const std::string box = path.get<std::string>();
        if (box.rfind("Player/", 0) == 0) continue;
        const Json found = command({{"cmd", "find"}, {"path", box}});
        if (!found.value("activeInHierarchy", false) || !withinReach(found.value("position", Json::object())))
            continue;
        const Json state = fields(box, "Collectable");
        if (state.value("isPickedUp", false) || state.value("insideObjects", Json::array()).empty()) continue;
        (box.rfind(std::string(kDropOff) + "/", 0) == 0 ? atDropOff : elsewhere).push_back(box);
    }
    atDropOff.insert(atDropOff.end(), elsewhere.begin(), elsewhere.end());
    return atDropOff;
}

// Each box as it comes, to the shelf its goods were bought for; the empty box into the bin. A box
// no shelf has room for today is left where it lies for a later day.
void StoreBot::carryIn(int boxes) {
    double waited = 0.0;
    const double patience = 60.0 + 15.0 * boxes; // countdowns, and room made at the drop-off
    std::vector<std::string> passedOver;         // boxes tried and not reached, or with no shelf today
    for (int carried = 0; carried < boxes && waited < patience;) {
        std::string box, shelf;
        for (const std::string& candidate : boxesLyingAbout()) {
            if (std::find(passedOver.begin(), passedOver.end(), candidate) != passedOver.end()) continue;
            const Json info = fields(candidate, "Collectable").value("itemInfo", Json::object());
            shelf = shelfFor(info.value("itemName", ""), info.value("shelfType", ""));
            if (!shelf.empty()) {
                box = candidate;
                break;
            }
            passedOver.push_back(candidate);
        }
        if (box.empty()) {
            if (boxesPending() == 0) return; // all there is lies about with no shelf for it today
            run(1.0);
            waited += 1.0;
            // What was passed over may fit once the boxes on their way are in; the list is only
            // a guard against trying the same box every second.
            if (std::fmod(waited, 10.0) < 1.0) passedOver.clear();
            continue;
        }
        aimAndUse(box, 2.0);
        const std::string picked = carriedBox();
        if (picked.empty()) {
            passedOver.push_back(box); // out of reach from here: the next one
            run(0.5);
            waited += 0.5;
            continue;
        }
        ++carried;
        const int items = int(fields(picked, "Collectable").value("insideObjects", Json::array()).size());
        aimAndUse(shelf, 1.6);
        run(kPlaceSecondsPerItem * std::max(items, 1) + 0.6);
        aimAndUse(kDustBin, 1.8);
        if (!carriedBox().empty()) { // goods left in it (the shelf filled up): not for the bin
            Log::warning("StoreBot: " + shelf + " could not take the whole box");
            command({{"cmd", "button"}, {"name", "Throw"}, {"action", "tap"}});
        }
    }
}

// The shelf a box of these goods goes on: one of its kind holding the same goods, or empty.
std::string StoreBot::shelfFor(const std::string& goods, const std::string& shelfType) {
    std::string empty;
    for (const std::string& path : shelves_) {
        const Json shelf = fields(path, "Shelf");
        const Json info = shelf.value("itemInfo", Json::object());
        if (info.value("shelfType", "") != shelfType) continue;
        const size_t placed = shelfGoods(shelf);
        if (placed == 0 && empty.empty()) empty = path;
        if (placed > 0 && info.value("itemName", "") == goods &&
            placed < shelf.value("positionsToPlace", Json::array()).size())
            return path;
    }
    return empty;
}

// Every stocked shelf sells at the bot's profit, read off the price panel: a freshly stocked
// shelf starts at its cost.
// Every stocked shelf is priced from the market the price panel shows: the slider's largest step
// at or below the market price, plus the shelf's premium.
void StoreBot::priceTheShelves() {
    ratingAtOpen_ = pref("StoreRating", StoreRating::kStart);
    for (const std::string& path : shelves_) {
        const Json shelf = fields(path, "Shelf");
        const size_t items = shelf.value("placedItems", Json::array()).size();
        itemsAtOpen_[path] = int(items);
        if (items == 0) continue;
        aimAndUse(path + "/" + kShelfPriceTag, 1.0);
        if (!active(kPricePanel)) continue;
        const double cost = std::atof(text("PriceCanvas/SetPricePanel/CostValue").c_str() + 1);
        const double market = std::atof(text("PriceCanvas/SetPricePanel/MarketValue").c_str() + 1);
        int target = kProfitPercent;
        if (cost > 0.0 && market > 0.0)
            target = int(std::floor((market / cost - 1.0) * 100.0 / kSliderStep + 1e-6)) * kSliderStep;
        target = std::clamp(target + (path == trialShelf_ ? trialPremium_ : premium_[path]), 0, 100);
        // A price with a fraction of a cent (35 % on $4.50 is $6.075) cannot be typed on the card
        // keypad: the next step down.
        auto wholeCents = [cost](int percent) {
            const double cents = cost * double(100 + percent);
            return std::fabs(cents - std::round(cents)) < 1e-6;
        };
        while (target > 0 && cost > 0.0 && !wholeCents(target))
            target -= kSliderStep;
        for (int guard = 0; guard < 200; ++guard) {
            const int percent = std::atoi(text(kPricePercent).c_str());
            if (percent == target) break;
            click(percent < target ? kPricePlus : kPriceMinus);
        }
        click(kPriceSet);
    }
}

// At the day's end: the shelf tried above its premium keeps the higher premium when it sold at
// least kTrialKeeps of what the other shelves sold (as a share of what they held) and the rating
// held, else it goes back to the market; then the next shelf in turn is chosen for tomorrow's trial.
void StoreBot::learnFromTheDay() {
    std::map<std::string, double> soldShare;
    for (const auto& [path, atOpen] : itemsAtOpen_) {
        if (atOpen <= 0) continue;
        const size_t left = fields(path, "Shelf").value("placedItems", Json::array()).size();
        soldShare[path] = double(atOpen - int(left)) / double(atOpen);
    }
    if (!trialShelf_.empty() && soldShare.count(trialShelf_)) {
        double others = 0.0;
        int count = 0;
        for (const auto& [path, share] : soldShare)
            if (path != trialShelf_) {
                others += share;
                ++count;
            }
        const double trial = soldShare[trialShelf_];
        // Dearer goods that still sell but cost the store its rating are not worth it.
        const bool kept = trial > 0.0 && (count == 0 || trial >= kTrialKeeps * others / count) &&
                          pref("StoreRating", StoreRating::kStart) >= ratingAtOpen_;
        premium_[trialShelf_] = kept ? trialPremium_ : 0;
    }
    trialShelf_.clear();
    if (shelves_.empty()) return;
    trialShelf_ = shelves_[nextTrial_++ % shelves_.size()];
    trialPremium_ = std::min(premium_[trialShelf_] + kTrialStep, kMostPremium);
}

std::string StoreBot::carriedBox() {
    const Json carried = fields("Player", "Interactor").value("collectedItem", Json());
    return carried.is_string() ? carried.get<std::string>() : std::string();
}

// Anything that came up over the game and waits for the player: an advert, a consent or rating
// question, a panel this bot does not know (a tutorial, a notice). Each is logged and closed the
// way a player would close it, with its close (or skip, later, OK ...) button.
bool StoreBot::dismissOverlays() {
    // The game's own canvases, whose panels this bot works or waits out itself.
    static const std::vector<std::string> known = {
        "HUD",           kPriceTags,      kLaptopCanvas,    kPriceCanvas,
        "FadeCanvas",    kPaymentCanvas,  kLoadingAdCanvas, kMiniMapCanvas,
        kCutSceneCanvas, kTutorialCanvas, kAdOfferCanvas};
    bool dismissed = false;
    for (const Json& path :
         command({{"cmd", "query"}, {"component", "Canvas"}}).value("paths", Json::array())) {
        if (!path.is_string()) continue;
        const std::string canvas = path.get<std::string>();
        if (std::find(known.begin(), known.end(), canvas) != known.end() || canvas.rfind("AdBanner", 0) == 0)
            continue;
        const std::string closer = closingButtonUnder(canvas, 3);
        if (closer.empty()) continue;
        Log::info("StoreBot: " + canvas + " is in the way; closing it with " + closer);
        click(closer);
        dismissed = true;
    }
    return dismissed;
}

// The first active button below `path` whose name says it closes or answers what is shown.
std::string StoreBot::closingButtonUnder(const std::string& path, int depth) {
    static const char* const kClosing[] = {"Close",    "Skip",      "Later",  "NotNow", "Not Now",
                                           "NoThanks", "No Thanks", "OK",     "Ok",     "Continue",
                                           "GotIt",    "Got It",    "Accept", "Done"};
    const Json node = send_({{"cmd", "find"}, {"path", path}});
    if (!node.value("activeInHierarchy", false)) return {};
    std::vector<std::string> children;
    for (const Json& name : node.value("children", Json::array()))
        if (name.is_string()) children.push_back(name.get<std::string>());
    for (const char* word : kClosing)
        for (const std::string& child : children)
            if (child.rfind(word, 0) == 0) {
                const Json found = send_({{"cmd", "find"}, {"path", path + "/" + child}});
                const Json parts = found.value("components", Json::array());
                if (found.value("activeInHierarchy", false) &&
                    std::find(parts.begin(), parts.end(), "Button") != parts.end())
                    return path + "/" + child;
            }
    if (depth <= 0) return {};
    for (const std::string& child : children)
        if (std::string below = closingButtonUnder(path + "/" + child, depth - 1); !below.empty())
            return below;
    return {};
}

void StoreBot::closeTheAdvert() {
    for (double waited = 0.0; waited < 60.0; waited += 0.5) {
        // Uses `send_` directly: having no overlay is normal here, and command() would log a
        // warning for it.
        const Json overlay = send_({{"cmd", "find"}, {"path", "AdOverlay"}});
        if (!overlay.value("activeInHierarchy", false)) return;
        const Json closer = send_({{"cmd", "find"}, {"path", "AdOverlay/Window/Close"}});
        if (closer.value("activeInHierarchy", false))
            send_({{"cmd", "click"}, {"path", "AdOverlay/Window/Close"}});
        run(0.5);
    }
    Log::warning("StoreBot: the advert did not close");
}

// A job the laptop's staff page has open (the store's level allows it) is filled once the balance
// would pay its wages for a good while; the hiring is a press of the row's button, as a player's.
void StoreBot::hireStaff() {
    struct Job {
        const char* role;
        const char* row;
    };
    static constexpr Job kJobs[] = {{"Cashier", kCashierRow}, {"Stocker", kStockerRow}};
    bool opened = false;
    for (const Job& job : kJobs) {
        if (hasStaff(job.role)) continue;
        if (!opened) {
            aimAndUse(kLaptop, 1.2);
            command({{"cmd", "step"}, {"frames", 2}});
            if (!active(kShopPanel)) return;
            click(kStaffTab);
            opened = true;
        }
        const std::string status = text(std::string(job.row) + "/Status");
        const double wage = std::atof(text(std::string(job.row) + "/Wage").c_str() + 1);
        if (status == "Open" && pref("Coins", kStartingCoins) >= kHireMargin + wage * kWagesKeptDays)
            click(std::string(job.row) + "/" + kStaffRowAction);
    }
    if (!opened) return;
    click(kGoodsTab); // the laptop as the rest of the day expects it
    click(kShopClose);
    closeTheAdvert();
}

bool StoreBot::hasStaff(const char* role) {
    for (const Json& member : fields(kStaffRoster, "StaffRoster").value("members", Json::array()))
        if (member.value("role", "") == role) return true;
    return false;
}

// True when the sign shows the store open; a sign that did not turn is said in the log, where the
// day's line shows a store that stayed shut.
bool StoreBot::openTheStore() {
    command({{"cmd", "aim"}, {"path", kKerb}, {"distance", 3.0}}); // out on the pavement
    aimAndUse(kStoreSign, 1.6);
    run(0.6);
    const bool open = storeIsOpen();
    if (!open)
        Log::error("StoreBot: the store did not open; the player stands at " +
                   command({{"cmd", "find"}, {"path", "Player"}}).value("position", Json()).dump());
    // With a cashier at the till the counter is theirs; the bot stays out of the way.
    cashierBills_ = hasStaff("Cashier");
    if (!cashierBills_)
        aimAndUse(kCounter, 1.5);
    else
        command({{"cmd", "aim"}, {"path", kDustBin}, {"distance", 2.5}});
    return open;
}

bool StoreBot::storeIsOpen() {
    return fields(kStoreSign, "StoreStatus").value("isStoreOpen", false);
}

void StoreBot::serveTheDay() {
    for (double played = 0.0; played < kLongestDaySeconds;) {
        if (serveTheFrontCustomer()) {
            played += 0.6; // a bill takes a few frames and half a second
        } else {
            run(1.0);
            played += 1.0;
            if (std::fmod(played, 30.0) < 1.0) dismissOverlays(); // now and then, while nobody pays
        }
        if (active(kDayEndPanel) && fields(kCounter, "CheckOutCounter")["customers"].empty() &&
            !anyoneInside())
            return;
    }
}

bool StoreBot::serveTheFrontCustomer() {
    // A payment still open (its last press met an advert's loading panel instead of the button):
    // finished first, the front customer waits for it.
    if (active(kChangePanel)) {
        payCash();
        return true;
    }
    if (active(kCardPanel)) {
        payByCard();
        return true;
    }
    if (cashierBills_) return false;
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
    if (active(kChangePanel))
        payCash();
    else if (active(kCardPanel))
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
    click(kChangeClear); // what an interrupted count gave already
    int64_t left = centsOf(text(kChangeDue));
    for (const Piece& piece : kPieces)
        for (; left >= piece.cents; left -= piece.cents)
            click(std::string(kChangePanel) + "/" + piece.button);
    click(kGiveChange);
}

void StoreBot::payByCard() {
    // What an interrupted entry typed already is deleted first.
    const std::string display = kTerminalText;
    for (int guard = 0; guard < 24 && text(display).size() > 1; ++guard)
        click(kKeyDelete);
    const std::string bill = text(kBillTotal);
    for (char c : bill.substr(bill.empty() ? 0 : 1))
        click(std::string(kCardPanel) + "/" + (c == '.' ? std::string("KeyPoint") : std::string("Key") + c));
    click(kKeyOk);
}

// Being listed is not enough: a customer counts as inside only while active, and the first such
// one ends the search.
bool StoreBot::anyoneInside() {
    const Json pool = command({{"cmd", "query"}, {"component", "Customer"}});
    for (const Json& path : pool.value("paths", Json::array()))
        if (path.is_string() && active(path.get<std::string>())) return true;
    return false;
}

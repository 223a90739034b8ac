// StoreBot.h — a careful player of the store mode, for demos, soak runs and benchmarks. It acts
// only through what a player has — aiming, the on-screen "Interact" button, taps and clicks on the
// panels — sent as automation commands, and reads the screen's labels and the objects' fields to
// decide. Each day it fills every shelf that runs low from the laptop as far as money allows, carries
// the boxes in, bins them, prices the goods, opens the store, holds the counter and bills every
// customer (exact change, or the card amount typed), and presses the day-end button.
#pragma once
#include "platform/Fields.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

class StoreBot {
public:
    // Sends one command and returns its answer (an in-process driver or a driven program).
    using Send = std::function<Json(const Json& command)>;

    struct DayReport {
        std::string day; // the name of the day played
        int32_t customersServed = 0;
        int32_t goodsSold = 0;
        double revenue = 0.0; // dollars taken at the counter
        double spent = 0.0;   // dollars paid for stock and deliveries
        double balance = 0.0; // at the day's end
        double startBalance = 0.0;
        int64_t objects = 0;      // objects in the world at the day's end (soak runs)
        double rating = 0.0;      // the store's stars at the day's end
        int32_t lostToPrice = 0;  // customers who left for the prices with nothing
        double marketIndex = 1.0; // mean market price over its base, the day's
        int32_t stockAtOpen = 0;  // goods on the shelves when the bot opened the store
        bool opened = false;      // the sign showed the store open
        int32_t staff = 0;        // staff on the roster once the day's wages are paid
        double wages = 0.0;       // dollars paid to the staff at the day's end
        int32_t level = 1;        // the store level at the day's end
        int32_t shelves = 0;      // shelves standing in the store at the day's end, its own nine included
        int32_t rooms = 0;        // rooms bought beside the shop (the storeroom, the second sales room)
        // The one JSON line of the day, with the keys day, customersServed, goodsSold, revenue,
        // spent, balance, rating, lostToPrice, marketIndex, stockAtOpen, opened, staff, wages, level,
        // shelves and rooms. The balance is the one after the wages.
        std::string jsonLine() const;
    };

    explicit StoreBot(Send send) : send_(std::move(send)) {}

    // Loads the store; false when it could not.
    bool begin();
    // Plays one whole day up to and including the day-end button; false when something a player
    // needs was not there (logged).
    bool playDay(DayReport& report);

private:
    Json command(const Json& c);
    bool ok(const Json& answer) const { return answer.value("ok", false); }
    Json fields(const std::string& path, const std::string& component);
    std::string text(const std::string& path);
    bool active(const std::string& path);
    double pref(const std::string& key, double fallback);
    void run(double seconds);
    void aimAndUse(const std::string& path, double distance);
    void click(const std::string& path);

    // Boxes of one row of the laptop shop, bought for one shelf.
    struct Order {
        std::string shelf, row, goods; // shelf path, row path, goods name
        int boxes = 0, perBox = 1;
    };
    void grow();
    bool buyLicences(double& money);
    bool buyARoom(double& money);
    bool buyAShelfUnit(double& money);
    void placeTheFlatPacks();
    bool placeCarriedUnit();
    std::vector<std::string> ownedLicences();
    int32_t storeLevel();
    void restock(int dayNumber);
    void knowTheShelves();
    bool anyShelfLow();
    void scrollIntoView(const std::string& row);
    int boxesPending();
    int boxesOnTheirWay();
    std::vector<Order> planOrders(int dayNumber);
    std::vector<std::string> boxesLyingAbout();
    void carryIn(int boxes);
    std::string shelfFor(const std::string& goods, const std::string& shelfType);
    void priceTheShelves();
    void learnFromTheDay();
    std::string carriedBox();
    void closeTheAdvert();
    bool dismissOverlays();
    std::string closingButtonUnder(const std::string& path, int depth);
    void letAnAdvertPass();
    void dismissTutorials();
    void hireStaff();
    bool hasStaff(const char* role);
    bool openTheStore();
    bool storeIsOpen();
    void serveTheDay();
    bool serveTheFrontCustomer();
    void payCash();
    void payByCard();
    bool anyoneInside();

    Send send_;
    std::vector<std::string> shelves_; // the store's shelves, by path
    int daysPlayed_ = 0;
    // Pricing: each shelf sells at the market's slider step plus its premium (percent of cost);
    // one shelf a day tries a higher premium, kept when it sold about as well as the others.
    std::map<std::string, int> premium_;
    std::map<std::string, int> itemsAtOpen_;
    std::string trialShelf_;
    int trialPremium_ = 0;
    size_t nextTrial_ = 0;
    double ratingAtOpen_ = 0.0;
    bool waitingOutAnAdvert_ = false;                       // closing one advert runs frames too
    bool cashierBills_ = false;                             // today a cashier works the counter
    bool trace_ = std::getenv("STOREBOT_TRACE") != nullptr; // every command and answer to stderr
};

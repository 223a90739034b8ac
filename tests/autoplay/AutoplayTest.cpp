// --autoplay run as the program: the bot plays whole days headless from a fresh data directory;
// every day's line carries its figures and the balance moves by exactly sales minus spending.
// The hundred-day soak and the sixty days with staff are kept out of the default run (a minute and
// more each; scripts/soak.sh runs them, or --gtest_also_run_disabled_tests
// --gtest_filter='Autoplay.DISABLED_*').
#include "DrivenProgram.h"

#include "platform/Fields.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// What the log says of one day's end and the next morning.
struct DayEnd {
    long objects = 0, residentKb = 0, heapKb = 0;
    int spawners = 0, pool = 0, poolSize = 0, free = 0, active = 0;
    int visits = 0, unfinished = 0;
    double longestOwn = 0.0, bound = 0.0, longestQueued = 0.0;
};

struct Played {
    std::vector<Json> days;
    Json summary;
    int status = -1;
    std::vector<DayEnd> ends; // per day, from the log
};

Played autoplay(int days, const std::string& tag) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("storekeeper-autoplay-" + tag + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::filesystem::path errors = dir.string() + ".stderr";
    Played played;
    {
        DrivenProgram program({STOREKEEPER_BINARY, "--headless", "--autoplay", "--days", std::to_string(days),
                               "--data-dir", dir.string()},
                              errors, std::chrono::seconds(600));
        std::string all = program.rest();
        played.status = program.wait();
        size_t from = 0;
        for (size_t newline; (newline = all.find('\n', from)) != std::string::npos; from = newline + 1) {
            const Json line = Json::parse(all.substr(from, newline - from), nullptr, false);
            if (!line.is_object()) continue;
            (line.contains("summary") ? played.summary : played.days.emplace_back()) = line;
        }
    }
    std::ifstream log(errors);
    const std::regex dayEnd(
        "Autoplay: day [0-9]+ ended with ([0-9]+) objects; RSS ([0-9]+) kB, heap ([0-9]+) kB; morning: "
        "([0-9]+) "
        "spawning routine\\(s\\), pool ([0-9]+) of ([0-9]+) \\(([0-9]+) free, ([0-9]+) active\\); ([0-9]+) "
        "visits, "
        "longest ([0-9.]+) s of its own \\(bound ([0-9.]+) s\\) and ([0-9.]+) s queued, ([0-9]+) unfinished");
    for (std::string line; std::getline(log, line);)
        if (std::smatch m; std::regex_search(line, m, dayEnd))
            played.ends.push_back(DayEnd{std::stol(m[1]), std::stol(m[2]), std::stol(m[3]), std::stoi(m[4]),
                                         std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[7]), std::stoi(m[8]),
                                         std::stoi(m[9]), std::stoi(m[13]), std::stod(m[10]),
                                         std::stod(m[11]), std::stod(m[12])});
    std::filesystem::remove_all(dir);
    std::filesystem::remove(errors);
    return played;
}

// Each day's balance is the day before's plus its sales minus its spending and its wages, to the
// cent.
void expectBalancesAddUp(const Played& played) {
    double balance = 1300.0;
    for (const Json& day : played.days) {
        for (const char* key : {"day", "customersServed", "goodsSold", "revenue", "spent", "balance"})
            ASSERT_TRUE(day.contains(key)) << key << " missing in " << day.dump();
        balance += day["revenue"].get<double>() - day["spent"].get<double>() - day.value("wages", 0.0);
        EXPECT_NEAR(day["balance"].get<double>(), balance, 0.005) << day.dump();
        balance = day["balance"].get<double>();
    }
}

// A day that began with goods on the shelves opened the store and served someone: a bot stuck
// away from the sign, or a store nobody can reach, shows as a day of no customers.
void expectEveryStockedDayOpenedAndServed(const Played& played) {
    for (const Json& day : played.days) {
        ASSERT_TRUE(day.contains("stockAtOpen") && day.contains("opened")) << day.dump();
        if (day["stockAtOpen"].get<int>() == 0) continue;
        EXPECT_TRUE(day["opened"].get<bool>()) << "a stocked store stayed shut: " << day.dump();
        EXPECT_GT(day["customersServed"].get<int>(), 0) << "a stocked store served no one: " << day.dump();
    }
}

TEST(Autoplay, twoDaysPlayedFromAFreshStartPrintADayLineEachAndASummary) {
    const Played played = autoplay(2, "two");
    EXPECT_EQ(played.status, 0);
    ASSERT_EQ(played.days.size(), 2u);
    EXPECT_EQ(played.days[0]["day"], "Monday");
    EXPECT_EQ(played.days[1]["day"], "Tuesday");
    EXPECT_GT(played.days[0]["customersServed"].get<int>(), 0);
    EXPECT_GT(played.days[0]["goodsSold"].get<int>(), 0);
    EXPECT_GT(played.days[0]["spent"].get<double>(), 0.0);
    expectBalancesAddUp(played);
    expectEveryStockedDayOpenedAndServed(played);
    EXPECT_EQ(played.summary["days"], 2);
}

// The largest of a figure over days [from, to).
template <class Figure> long largest(const std::vector<DayEnd>& ends, size_t from, size_t to, Figure figure) {
    long most = 0;
    for (size_t day = from; day < to && day < ends.size(); ++day)
        most = std::max(most, figure(ends[day]));
    return most;
}

// The middle value of a figure over days [from, to).
template <class Figure> long median(const std::vector<DayEnd>& ends, size_t from, size_t to, Figure figure) {
    std::vector<long> values;
    for (size_t day = from; day < to && day < ends.size(); ++day)
        values.push_back(figure(ends[day]));
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

TEST(Autoplay, DISABLED_sixtyDaysFromAFreshStartEndWithStaffPaidEveryDayAfterHiring) {
    const Played played = autoplay(60, "staff");
    EXPECT_EQ(played.status, 0);
    ASSERT_EQ(played.days.size(), 60u);
    expectBalancesAddUp(played);
    size_t hired = played.days.size();
    for (size_t i = 0; i < played.days.size(); ++i)
        if (played.days[i].value("staff", 0) > 0) {
            hired = i;
            break;
        }
    ASSERT_LT(hired, played.days.size()) << "the bot never hired";
    for (size_t i = hired; i < played.days.size(); ++i) {
        EXPECT_GT(played.days[i].value("staff", 0), 0) << played.days[i].dump();
        EXPECT_GT(played.days[i].value("wages", 0.0), 0.0) << played.days[i].dump();
    }
    EXPECT_EQ(played.days.back().value("staff", 0), 2);
}

TEST(Autoplay, DISABLED_aHundredDaysKeepTheBooksThePoolAndTheMemoryAndNoCustomerIsStuck) {
    const Played played = autoplay(100, "soak");
    EXPECT_EQ(played.status, 0);
    ASSERT_EQ(played.days.size(), 100u);
    expectBalancesAddUp(played);
    expectEveryStockedDayOpenedAndServed(played);
    const std::vector<std::string> week{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                        "Friday", "Saturday", "Sunday"};
    for (size_t day = 0; day < played.days.size(); ++day)
        EXPECT_EQ(played.days[day]["day"], week[day % 7]);

    ASSERT_EQ(played.ends.size(), 100u);
    int visits = 0;
    for (size_t day = 0; day < played.ends.size(); ++day) {
        const DayEnd& end = played.ends[day];
        // Every morning: one spawning routine, and the whole pool back in, nobody counted inside.
        EXPECT_EQ(end.spawners, 1) << "day " << day + 1;
        EXPECT_EQ(end.pool, end.poolSize) << "day " << day + 1;
        EXPECT_EQ(end.free, end.poolSize) << "day " << day + 1;
        EXPECT_EQ(end.active, 0) << "day " << day + 1;
        // Every visit ended, each within the customers' own bound (the queue is the player's).
        EXPECT_EQ(end.unfinished, 0) << "day " << day + 1;
        EXPECT_LE(end.longestOwn, end.bound + 0.1) << "day " << day + 1;
        visits += end.visits;
    }
    EXPECT_GT(visits, 500);

    // Flat from day 10 on: the stock on the shelves makes the figures wander from day to day,
    // within what the first weeks reached; a leak climbs past it.
    const size_t last = played.ends.size();
    // Objects: a night that holds a part-emptied box, or one that fell and came back to the drop-off,
    // holds that box's goods, each a model of several parts; that is stock, not a leak, and it
    // comes and goes from one day to the next. The typical day is compared: a leak climbs and
    // moves the middle of the late days past that of the first weeks.
    const auto objects = [](const DayEnd& e) { return e.objects; };
    EXPECT_LE(median(played.ends, 80, last, objects), median(played.ends, 9, 30, objects) + 16);
    EXPECT_LE(largest(played.ends, 80, last, [](const DayEnd& e) { return e.heapKb; }),
              largest(played.ends, 9, 30, [](const DayEnd& e) { return e.heapKb; }) + 1024);
    EXPECT_LE(largest(played.ends, 80, last, [](const DayEnd& e) { return e.residentKb; }),
              largest(played.ends, 9, 30, [](const DayEnd& e) { return e.residentKb; }) + 2048);
    std::printf("soak: objects %ld..%ld, heap %ld..%ld kB, RSS %ld..%ld kB (days 10-100); %d visits\n",
                played.ends[9].objects, played.ends[last - 1].objects, played.ends[9].heapKb,
                played.ends[last - 1].heapKb, played.ends[9].residentKb, played.ends[last - 1].residentKb,
                visits);
}

} // namespace

// --autoplay run as the program: the bot plays whole days headless from a fresh data directory;
// every day's line carries its figures and the balance moves by exactly sales minus spending.
// The hundred-day soak is kept out of the default run (run it with
// --gtest_also_run_disabled_tests --gtest_filter='Autoplay.DISABLED_*').
#include "DrivenProgram.h"

#include "platform/Fields.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// What one run leaves behind. `status` stays -1 until the program has been waited for, and
// `objects` comes from the error log rather than the JSON output, so its length has to be checked
// separately from that of `days`.
struct Played {
    std::vector<Json> days;
    Json summary;
    int status = -1;
    std::vector<long> objects; // per day, from the log
};

// The tag and the process id in the directory name keep runs side by side from sharing a save.
Played autoplay(int days, const std::string& tag) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("storekeeper-autoplay-" + tag + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::filesystem::path errors = dir.string() + ".stderr";
    Played played;
    {
        DrivenProgram program({STOREKEEPER_BINARY, "--headless", "--autoplay", "--days", std::to_string(days),
                               "--data-dir", dir.string()},
                              errors);
        std::string all = program.rest();
        played.status = program.wait();
        size_t from = 0;
        // Only text closed by a newline is parsed; a last piece without one is dropped.
        for (size_t newline; (newline = all.find('\n', from)) != std::string::npos; from = newline + 1) {
            const Json line = Json::parse(all.substr(from, newline - from), nullptr, false);
            // Parsing without exceptions turns plain text into a discarded value, which is no
            // object and is skipped here. Below, only the chosen branch of the conditional runs,
            // so a summary line adds no empty day.
            if (!line.is_object()) continue;
            (line.contains("summary") ? played.summary : played.days.emplace_back()) = line;
        }
    }
    std::ifstream log(errors);
    // The second group is the count: "Autoplay: day 3 ended with 412 objects" stores 412.
    const std::regex dayObjects("Autoplay: day ([0-9]+) ended with ([0-9]+) objects");
    for (std::string line; std::getline(log, line);)
        if (std::smatch m; std::regex_search(line, m, dayObjects)) played.objects.push_back(std::stol(m[2]));
    std::filesystem::remove_all(dir);
    std::filesystem::remove(errors);
    return played;
}

// Each day's balance is the day before's plus its sales minus its spending, to the cent.
void expectBalancesAddUp(const Played& played) {
    double balance = 1300.0;
    for (const Json& day : played.days) {
        // Reading a missing key of a const object is undefined, so the keys are checked first. A
        // failed ASSERT leaves only this helper; the calling test goes on.
        for (const char* key : {"day", "customersServed", "goodsSold", "revenue", "spent", "balance"})
            ASSERT_TRUE(day.contains(key)) << key << " missing in " << day.dump();
        balance += day["revenue"].get<double>() - day["spent"].get<double>();
        EXPECT_NEAR(day["balance"].get<double>(), balance, 0.005) << day.dump();
        // The next day starts from the printed balance, so rounding differences within the
        // tolerance do not pile up over a long run.
        balance = day["balance"].get<double>();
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
    EXPECT_EQ(played.summary["days"], 2);
}

TEST(Autoplay, DISABLED_aHundredDaysKeepTheBooksAndTheObjectCountFlat) {
    const Played played = autoplay(100, "soak");
    EXPECT_EQ(played.status, 0);
    ASSERT_EQ(played.days.size(), 100u);
    expectBalancesAddUp(played);
    ASSERT_EQ(played.objects.size(), 100u);
    // Day ten, at index 9, is the reference; the counts of the days before it are left free.
    for (size_t day = 10; day < played.objects.size(); ++day)
        EXPECT_EQ(played.objects[day], played.objects[9]) << "day " << day + 1;
    const std::vector<std::string> week{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                        "Friday", "Saturday", "Sunday"};
    for (size_t day = 0; day < played.days.size(); ++day)
        EXPECT_EQ(played.days[day]["day"], week[day % 7]);
}

} // namespace

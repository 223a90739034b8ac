#include "platform/services/Analytics.h"

#include "platform/Log.h"
#include "platform/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct TempDir {
    std::filesystem::path path;
    // The process id and test name keep parallel runs apart. This must run inside a test, because
    // current_test_info() is null outside one. Leftovers are removed but the directory is not
    // created, so a test has to make it or leave that to Analytics.
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("sk-analytics-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// A missing file gives an empty list, since the first getline fails. A trailing newline adds no
// empty entry, so the count equals the number of written lines.
std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(Analytics, eachEventIsOneValidJsonLineWithItsNameIntact) {
    TempDir dir;
    World world;
    Analytics& analytics = world.system<Analytics>();
    analytics.setClock([] { return int64_t(1766534400123); });
    analytics.setDataDirectory((dir.path / "nested").string());
    // A raw newline in "two\nlines" would split its record and break the line count, so it has to
    // be escaped. The empty name must still produce a record.
    const std::vector<std::string> names = {"Store_Open",
                                            "Payment_Recieved_12.5",
                                            "say \"hi\"",
                                            "back\\slash",
                                            "two\nlines",
                                            "tab\tand\x01control",
                                            "Caf\xc3\xa9_AddedToCart",
                                            ""};
    for (const std::string& name : names)
        analytics.record(name);

    const std::vector<std::string> lines = readLines(dir.path / "nested" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), names.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const nlohmann::json parsed = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(parsed.size(), 2u);
        EXPECT_EQ(parsed["t"].get<int64_t>(), 1766534400123);
        EXPECT_EQ(parsed["name"].get<std::string>(), names[i]);
        // Parsing loses the order of the keys, so the raw text is compared to show that "t" comes
        // first and no spaces are added.
        EXPECT_EQ(lines[i].rfind("{\"t\":1766534400123,\"name\":", 0), 0u);
    }
}

TEST(Analytics, eventsStayInMemoryInOrderAndAreTakenOnce) {
    World world;
    Analytics& analytics = world.system<Analytics>();
    analytics.record("a");
    analytics.record("b");
    auto first = analytics.takeEvents();
    analytics.record("c");
    auto second = analytics.takeEvents();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].name, "a");
    EXPECT_EQ(first[1].name, "b");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].name, "c");
    EXPECT_TRUE(analytics.takeEvents().empty());
    // Taking events moves a read position but discards nothing: after batches of two, one and
    // none, all three are still listed.
    EXPECT_EQ(analytics.events().size(), 3u);
    EXPECT_GT(first[0].t, int64_t(1600000000000)) << "stamped with the wall clock in unix milliseconds";
    EXPECT_TRUE(analytics.filePath().empty());
}

// A store left running for weeks records events every day: memory keeps the newest, the file all.
TEST(Analytics, memoryKeepsTheNewestEventsWhileTheFileKeepsThemAll) {
    TempDir dir;
    World world;
    Analytics& analytics = world.system<Analytics>();
    analytics.setDataDirectory(dir.path.string());
    const size_t total = Analytics::kMaxKept * 2 + 7;
    for (size_t i = 0; i < Analytics::kMaxKept - 3; ++i)
        analytics.record("event " + std::to_string(i));
    ASSERT_EQ(analytics.takeEvents().size(), Analytics::kMaxKept - 3);
    for (size_t i = Analytics::kMaxKept - 3; i < total; ++i)
        analytics.record("event " + std::to_string(i));

    const std::vector<AnalyticsEvent>& kept = analytics.events();
    ASSERT_LE(kept.size(), Analytics::kMaxKept);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back().name, "event " + std::to_string(total - 1));
    for (size_t i = 1; i < kept.size(); ++i) // still in order, none skipped in between
        EXPECT_EQ(kept[i].name, "event " + std::to_string(total - kept.size() + i));
    // What was not taken yet and is still kept comes out once, newest last.
    const std::vector<AnalyticsEvent> untaken = analytics.takeEvents();
    ASSERT_FALSE(untaken.empty());
    EXPECT_EQ(untaken.back().name, kept.back().name);
    EXPECT_TRUE(analytics.takeEvents().empty());
    EXPECT_EQ(readLines(dir.path / "analytics.jsonl").size(), total);
}

TEST(Analytics, appendsToAnEarlierRunsFileAndSurvivesInvalidText) {
    TempDir dir;
    {
        // This scope destroys the first World before the second one opens the same file.
        World world;
        world.system<Analytics>().setDataDirectory(dir.path.string());
        world.system<Analytics>().record("first run");
    }
    World world;
    Analytics& analytics = world.system<Analytics>();
    analytics.setDataDirectory(dir.path.string());
    // These bytes cannot occur in UTF-8, and the JSON parser rejects invalid UTF-8, so they must
    // be replaced or escaped before writing.
    analytics.record(std::string("bad \xff\xfe utf-8"));
    const std::vector<std::string> lines = readLines(dir.path / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "first run");
    EXPECT_NO_THROW(nlohmann::json::parse(lines[1]));
}

TEST(Analytics, anUnwritableDirectoryKeepsEventsInMemoryWithALoggedError) {
    TempDir dir;
    std::filesystem::create_directories(dir.path);
    // A regular file where a directory is expected fails even for a privileged user, which
    // permission bits would not guarantee.
    std::ofstream(dir.path / "file") << "not a directory";
    World world;
    Analytics& analytics = world.system<Analytics>();
    Log::take();
    analytics.setDataDirectory((dir.path / "file").string());
    bool logged = false;
    for (const LogLine& line : Log::take())
        logged |= line.level == LogLevel::Error;
    EXPECT_TRUE(logged);
    analytics.record("kept");
    EXPECT_EQ(analytics.events().size(), 1u);
}

} // namespace

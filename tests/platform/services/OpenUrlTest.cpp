#include "platform/services/OpenUrl.h"

#include "platform/Log.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Spawned {
    std::string program;
    std::vector<std::string> arguments;
};

struct OpenUrlWorld : ::testing::Test {
    World world;
    OpenUrl& openUrl = world.system<OpenUrl>();
    std::vector<Spawned> spawned;

    void SetUp() override {
        openUrl.setSpawner([this](const std::string& program, const std::vector<std::string>& arguments) {
            spawned.push_back({program, arguments});
            // Returning true stands for a successful launch, which open passes on as its own
            // result.
            return true;
        });
    }
};

TEST_F(OpenUrlWorld, webAndStoreAddressesAreSpawnedAsOneArgument) {
    // The upper-case entry shows that the scheme is matched without regard to case, while the
    // argument keeps the spelling it was given.
    const char* allowed[] = {"http://example.com/privacy", "https://example.com/policy?lang=en#top",
                             "market://details?id=com.example.storekeeper", "HTTPS://EXAMPLE.COM/"};
    for (const char* address : allowed) {
        SCOPED_TRACE(address);
        spawned.clear();
        EXPECT_TRUE(openUrl.open(address));
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0].program, "xdg-open");
        EXPECT_EQ(spawned[0].arguments, std::vector<std::string>{address});
    }
}

TEST_F(OpenUrlWorld, otherSchemesAndShellCharactersAreRefusedAndNotSpawned) {
    const char* refused[] = {"file:///etc/passwd",
                             "javascript:alert(1)",
                             "JavaScript://%0aalert(1)",
                             "mailto:someone@example.com",
                             "intent://scan/#Intent;end",
                             "https://example.com/;rm -rf ~",
                             "https://example.com/$(id)",
                             "https://example.com/`id`",
                             "https://example.com/a|b",
                             "https://example.com/a&b=c",
                             "https://example.com/a>out",
                             "https://example.com/a'b",
                             "https://example.com/a\"b",
                             "https://example.com/a\\b",
                             "https://example.com/a b",
                             "https://example.com/\nsecond line",
                             "https://example.com/\x1b[2J",
                             "http:example.com",
                             "http:///etc/passwd",
                             "--help",
                             "example.com",
                             ""};
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        // Drops earlier log lines, so an error found below belongs to this address.
        Log::take();
        EXPECT_FALSE(openUrl.open(address));
        EXPECT_FALSE(OpenUrl::refusal(address).empty());
        const std::vector<LogLine> lines = Log::take();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().level, LogLevel::Error);
    }
    // The list is not cleared inside the loop, so this one check covers all the addresses.
    EXPECT_TRUE(spawned.empty());
}

TEST_F(OpenUrlWorld, aFailedSpawnOrARefusalIsReportedAsAFailureAtOnce) {
    int failed = 0;
    EXPECT_FALSE(openUrl.open("file:///etc/passwd", [&failed] { ++failed; }));
    EXPECT_EQ(failed, 1);
    openUrl.setSpawner([](const std::string&, const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(openUrl.open("https://example.com/", [&failed] { ++failed; }));
    EXPECT_EQ(failed, 2);
}

// The real spawner, against a stand-in xdg-open on PATH that ends as the desktop's does: 0 when a
// program took the address, 3 when none would ("no method available").
TEST(OpenUrl, anOpenerThatEndsInFailureIsReportedOnceFromALaterFrame) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("sk-openurl-exit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);
    for (const int status : {0, 3}) {
        SCOPED_TRACE(status);
        {
            std::ofstream script(dir / "xdg-open");
            script << "#!/bin/sh\nexit " << status << "\n";
        }
        std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
        World world;
        int failed = 0;
        EXPECT_TRUE(world.system<OpenUrl>().open("market://details?id=com.example", [&failed] { ++failed; }));
        EXPECT_EQ(failed, 0) << "not before the opener has ended";
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            world.step();
        }
        EXPECT_EQ(failed, status == 0 ? 0 : 1);
    }
    setenv("PATH", savedPath.c_str(), 1);
    std::filesystem::remove_all(dir);
}

// The real spawner, against a stand-in xdg-open on PATH that writes down the arguments it got.
TEST(OpenUrl, theRealSpawnerPassesTheAddressUntouchedWithoutAShell) {
    const auto dir = std::filesystem::temp_directory_path() / ("sk-openurl-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto record = dir / "arguments";
    {
        // The scope closes the stream before the script is run: its text must be flushed, and
        // Linux refuses to execute a file that is open for writing.
        std::ofstream script(dir / "xdg-open");
        // The script writes the argument count on the first line and the first argument on the
        // second. An address split into words would give a count above 1.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << "'\n";
    }
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string savedPath = oldPath ? oldPath : "";
    // The directory goes in front so that the script wins over an installed xdg-open. PATH belongs
    // to the whole process and is put back below.
    setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);

    const std::string address = "https://example.com/a?b=c#d~e";
    {
        World world;
        EXPECT_TRUE(world.system<OpenUrl>().open(address));
        // Waits at most 200 times 10 ms, about two seconds, for the record to appear.
        for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            world.step(); // reaps the finished child
        }
    }
    setenv("PATH", savedPath.c_str(), 1);
    // The shell creates the file before printf fills it, so its existence does not yet mean that
    // both lines are there.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(record);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, address);
    std::filesystem::remove_all(dir);
}

} // namespace

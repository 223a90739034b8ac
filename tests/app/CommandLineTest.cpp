#include "ProgramRun.h"
#include "TempDir.h"

#include "platform/World.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

int lineCount(const std::string& text) {
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

struct BadArguments {
    const char* name;
    std::vector<std::string> args;
    const char* mentioned; // the error line names what was wrong
};
// Test lists and failures name the case, not its bytes.
void PrintTo(const BadArguments& c, std::ostream* os) {
    *os << c.name;
}

class CommandLineBad : public ::testing::TestWithParam<BadArguments> {};

TEST_P(CommandLineBad, exitsWithStatusTwoAndOneErrorLine) {
    TempDir scratch;
    const ProgramRun run = runProgram(GetParam().args, scratch.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(lineCount(run.err), 1) << run.err;
    EXPECT_NE(run.err.find(GetParam().mentioned), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineBad,
    ::testing::Values(
        BadArguments{"unknownOption", {"--bogus"}, "--bogus"},
        BadArguments{"framesNotANumber", {"--frames", "abc"}, "--frames"},
        BadArguments{"framesNegative", {"--frames", "-3"}, "--frames"},
        BadArguments{"fixedDtNotFinite", {"--fixed-dt", "nan"}, "--fixed-dt"},
        BadArguments{"seedNegative", {"--seed", "-1"}, "--seed"},
        BadArguments{"adsUnknown", {"--ads", "maybe"}, "--ads"},
        BadArguments{"consentUnknown", {"--consent", "later"}, "--consent"},
        BadArguments{"qualityUnknown", {"--quality", "ultra"}, "--quality"},
        BadArguments{"stray", {"stray"}, "stray"},
        BadArguments{"dataDirEmpty", {"--headless", "--frames", "1", "--data-dir", ""}, "--data-dir"},
        BadArguments{"assetsEmpty", {"--headless", "--frames", "1", "--assets", ""}, "--assets"},
        BadArguments{
            "dataDirAFile", {"--headless", "--frames", "1", "--data-dir", "/dev/null"}, "--data-dir"},
        BadArguments{"sceneEmpty", {"--headless", "--frames", "1", "--scene", ""}, "--scene"},
        BadArguments{"unknownScene", {"--headless", "--frames", "1", "--scene", "Nowhere"}, "Nowhere"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, anUnknownSceneIsRefusedWithTheNamesOfEveryScene) {
    World world;
    SceneManager& scenes = world.system<SceneManager>();
    registerGameScenes(scenes);
    ASSERT_GT(scenes.sceneNames().size(), 1u);
    TempDir scratch;
    const ProgramRun run = runProgram({"--headless", "--frames", "1", "--scene", "Nowhere"}, scratch.path());
    EXPECT_EQ(run.status, 2);
    for (const std::string& name : scenes.sceneNames())
        EXPECT_NE(run.err.find("'" + name + "'"), std::string::npos) << name << " missing from: " << run.err;
}

TEST(CommandLine, helpListsTheOptionsAndExitsZero) {
    TempDir scratch;
    const ProgramRun run = runProgram({"--help"}, scratch.path());
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--headless", "--frames", "--fixed-dt", "--seed", "--data-dir", "--assets",
                               "--scene", "--width", "--height", "--fullscreen", "--screenshot", "--drive",
                               "--ads", "--consent", "--offline", "--bench-render"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST(CommandLine, versionPrintsTheProjectVersionAndExitsZero) {
    TempDir scratch;
    const ProgramRun run = runProgram({"--version"}, scratch.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("storekeeper ") + STOREKEEPER_VERSION + "\n");
}

// The options --help lists: each line that starts with one names them before its first space,
// "-h,--help" naming two.
std::set<std::string> helpOptions(const std::string& help) {
    std::set<std::string> options;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  -", 0) != 0) continue;
        std::istringstream names(line.substr(2, line.find(' ', 2) - 2));
        for (std::string name; std::getline(names, name, ',');)
            options.insert(name);
    }
    return options;
}

// The options the manual page describes: the item lines (after ".TP") of its OPTIONS section,
// with roff's escaped hyphens read as hyphens.
std::set<std::string> manualOptions(const fs::path& page) {
    std::ifstream in(page);
    std::set<std::string> options;
    bool inOptions = false;
    bool item = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS";
        if (!inOptions) continue;
        if (item) {
            for (size_t at; (at = line.find("\\-")) != std::string::npos;)
                line.replace(at, 2, "-");
            std::istringstream words(line);
            for (std::string word; words >> word;)
                if (word.size() > 1 && word[0] == '-' && word != "-") options.insert(word);
        }
        item = line == ".TP";
    }
    return options;
}

TEST(CommandLine, theManualPageDescribesEveryOptionOfTheHelpAndNoOther) {
    TempDir scratch;
    const ProgramRun run = runProgram({"--help"}, scratch.path());
    ASSERT_EQ(run.status, 0);
    const std::set<std::string> listed = helpOptions(run.out);
    const std::set<std::string> described = manualOptions(STOREKEEPER_MANUAL);
    ASSERT_TRUE(listed.count("--help") && listed.count("--version")) << run.out;
    for (const std::string& option : listed)
        EXPECT_TRUE(described.count(option)) << option << " is in --help but not in " << STOREKEEPER_MANUAL;
    for (const std::string& option : described)
        EXPECT_TRUE(listed.count(option))
            << option << " is in " << STOREKEEPER_MANUAL << " but not in --help";
}

TEST(CommandLine, aHeadlessRunOfSomeFramesExitsZeroAndCreatesThePrivateStore) {
    TempDir scratch;
    const fs::path data = scratch.path() / "data";
    const ProgramRun run = runProgram(
        {"--headless", "--frames", "3", "--fixed-dt", "0.02", "--seed", "9", "--data-dir", data.string()},
        scratch.path());
    EXPECT_EQ(run.status, 0) << run.err;
    struct stat info {};
    ASSERT_EQ(::stat((data / "prefs.sqlite3").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(CommandLine, aMissingCatalogStopsTheGameWithAClearError) {
    TempDir scratch;
    const fs::path empty = scratch.path() / "no-assets";
    fs::create_directories(empty);
    const ProgramRun run = runProgram({"--headless", "--frames", "1", "--data-dir",
                                       (scratch.path() / "data").string(), "--assets", empty.string()},
                                      scratch.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("storekeeper: the goods catalog is missing"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--assets"), std::string::npos) << run.err;
}

// A copy of the program in a prefix of its own: without assets it refuses to start, and with the
// assets in the installed data folder beside it (bin/../share/storekeeper) it runs.
TEST(CommandLine, aMovedProgramFindsItsAssetsInTheInstalledFolderOnly) {
    TempDir prefix;
    fs::create_directories(prefix.path() / "bin");
    const fs::path program = prefix.path() / "bin" / "storekeeper";
    fs::copy_file(STOREKEEPER_BINARY, program);
    const std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir",
                                           (prefix.path() / "data").string()};
    EXPECT_EQ(runProgram(args, prefix.path(), program.string()).status, 1);
    fs::create_directories(prefix.path() / "share" / "storekeeper");
    fs::copy_file(fs::path(STOREKEEPER_BINARY).parent_path() / "assets" / "catalog.json",
                  prefix.path() / "share" / "storekeeper" / "catalog.json");
    const ProgramRun run = runProgram(args, prefix.path(), program.string());
    EXPECT_EQ(run.status, 0) << run.err;
}

} // namespace

// The window draws with the shader files of the asset folder: without one it refuses to start and
// names the file, before any window is opened; a headless run draws nothing and needs none.
TEST(CommandLine, aMissingShaderFileStopsAWindowedRunButNotAHeadlessOne) {
    TempDir scratch;
    const fs::path assets = scratch.path() / "assets";
    fs::copy(fs::path(STOREKEEPER_BINARY).parent_path() / "assets", assets, fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(assets / "shaders" / "lit.frag"));
    const std::vector<std::string> common = {
        "--frames", "1", "--data-dir", (scratch.path() / "data").string(), "--assets", assets.string()};

    const ProgramRun windowed = runProgram(common, scratch.path());
    EXPECT_EQ(windowed.status, 1);
    EXPECT_NE(windowed.err.find("storekeeper: the shader file"), std::string::npos) << windowed.err;
    EXPECT_NE(windowed.err.find("lit.frag' is missing"), std::string::npos) << windowed.err;

    std::vector<std::string> headless = common;
    headless.insert(headless.begin(), "--headless");
    EXPECT_EQ(runProgram(headless, scratch.path()).status, 0);
}

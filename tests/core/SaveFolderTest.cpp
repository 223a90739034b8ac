// The save folder as the player meets it when something else has it: another copy of the game on
// it (the second copy refuses to start and touches nothing), or a save file that reads but cannot
// be written (the game shows what it holds, says at the foot of the screen that progress is not
// saved, leaves the file as it is, and writes again once it can).
#include "DrivenProgram.h"
#include "platform/Fields.h"
#include "platform/Prefs.h"
#include "platform/TempDir.h"
#include "platform/World.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kNotice = "SaveNotice/Panel/Text";
constexpr double kSeeded = 777.0;
constexpr uid_t kNobody = 65534;

void seedCoins(const fs::path& data) {
    World scratch{World::Config{1.0f / 60.0f, 1}};
    Prefs& prefs = scratch.system<Prefs>();
    ASSERT_TRUE(prefs.open(data));
    prefs.setFloat("Coins", float(kSeeded));
    prefs.save();
}

// The balance in the file, read as a restarted game would read it.
double coinsOnDisk(const fs::path& data) {
    sqlite3* db = nullptr;
    double coins = -1.0;
    if (sqlite3_open_v2((data / Prefs::kFileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Coins'", -1, &select, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(select) == SQLITE_ROW)
            coins = sqlite3_column_double(select, 0);
        sqlite3_finalize(select);
    }
    sqlite3_close_v2(db);
    return coins;
}

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Json ask(DrivenProgram& game, const Json& command) {
    const Json answer = Json::parse(game.exchange(command.dump()), nullptr, false);
    EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << command.dump();
    return answer.is_object() ? answer : Json::object();
}

std::string notice(DrivenProgram& game) {
    return ask(game, {{"cmd", "text"}, {"path", kNotice}}).value("text", "");
}

double coinsShown(DrivenProgram& game) {
    return ask(game, {{"cmd", "prefs"}, {"key", "Coins"}}).value("value", -1.0);
}

void earnFive(DrivenProgram& game) {
    ask(game, {{"cmd", "call"},
               {"path", "Money"},
               {"component", "ManageCoins"},
               {"method", "Addcoins"},
               {"args", {5}}});
    ask(game, {{"cmd", "step"}, {"frames", 2}});
}

TEST(SaveFolder, aSecondCopyOnTheSameFolderSaysSoExitsThreeAndTouchesNothing) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    // The first copy's lock, held as the running game holds it.
    const int lock = ::open((data / Prefs::kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    DrivenProgram second({STOREKEEPER_BINARY, "--headless", "--drive", "--data-dir", data.string()},
                         dir.path() / "stderr.txt");
    const std::string out = second.rest();
    EXPECT_EQ(second.wait(), 3);
    const Json line = Json::parse(out, nullptr, false);
    ASSERT_TRUE(line.is_object()) << out;
    EXPECT_EQ(line, Json({{"ok", false}, {"error", "Storekeeper is already running with this save folder"}}));
    const std::string err = fileBytes(dir.path() / "stderr.txt");
    EXPECT_NE(
        err.find("storekeeper: Storekeeper is already running with this save folder (" + data.string() + ")"),
        std::string::npos)
        << err;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(data))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{Prefs::kLockFileName});

    // With the first copy gone, the folder is free.
    ::close(lock);
    DrivenProgram after({STOREKEEPER_BINARY, "--headless", "--drive", "--data-dir", data.string()},
                        dir.path() / "stderr2.txt");
    EXPECT_EQ(ask(after, {{"cmd", "ping"}}).value("ok", false), true);
    ask(after, {{"cmd", "quit"}});
    EXPECT_EQ(after.wait(), 0);
}

enum class Hold { OtherProgramWriting, SizeLimitBelowTheFiles, ReadOnlyFile };

struct UnwritableCase {
    const char* name;
    Hold hold;
    const char* reason; // what the notice names
};

void PrintTo(const UnwritableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnwritableSave : public testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableSave, isShownLeftAsItIsAndNamedInTheNoticeUntilAWriteSucceeds) {
    const UnwritableCase& c = GetParam();
    // Root writes a read-only file: as root, the game runs as the unprivileged user "nobody".
    const bool asNobody = c.hold == Hold::ReadOnlyFile && ::geteuid() == 0;
    if (asNobody && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "root writes a read-only file";
    TempDir dir;
    const fs::path data = dir.path() / "data";
    seedCoins(data);
    ASSERT_FALSE(HasFatalFailure());
    const fs::path file = data / Prefs::kFileName;

    sqlite3* other = nullptr; // another program in the middle of its own write
    std::vector<std::string> args{STOREKEEPER_BINARY, "--headless", "--drive", "--scene", "Store",
                                  "--data-dir",       data.string()};
    switch (c.hold) {
    case Hold::OtherProgramWriting:
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        break;
    case Hold::SizeLimitBelowTheFiles: // 12 KiB: the file fits, its shared-memory index does not
        args.insert(args.begin(), {"/bin/sh", "-c", "ulimit -f 12 && exec \"$0\" \"$@\""});
        break;
    case Hold::ReadOnlyFile:
        if (asNobody) {
            for (const fs::path& p : {dir.path(), data})
                ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
            for (const auto& entry : fs::directory_iterator(data))
                ASSERT_EQ(::chown(entry.path().c_str(), kNobody, kNobody), 0);
            args.insert(args.begin(),
                        {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        }
        fs::permissions(file, fs::perms::owner_read);
        break;
    }
    const std::string before = fileBytes(file);

    DrivenProgram game(args, dir.path() / "stderr.txt");
    ask(game, {{"cmd", "step"}, {"frames", 3}});
    EXPECT_EQ(coinsShown(game), kSeeded) << "the save is shown as it is";
    earnFive(game);
    EXPECT_EQ(notice(game), std::string("Progress cannot be saved: ") + c.reason);
    EXPECT_EQ(coinsShown(game), kSeeded + 5.0);
    EXPECT_TRUE(ask(game, {{"cmd", "find"}, {"path", "SaveNotice/Panel"}}).value("activeInHierarchy", false));
    ask(game, {{"cmd", "pause"}});
    ask(game, {{"cmd", "resume"}});
    EXPECT_EQ(fileBytes(file), before) << "nothing in the file changes while it cannot be written";

    if (c.hold == Hold::OtherProgramWriting) { // the other program is done: the next attempt writes
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(other);
        ask(game, {{"cmd", "step"}, {"frames", Prefs::kRetryFrames + 2}});
        EXPECT_EQ(notice(game), "");
        EXPECT_FALSE(
            ask(game, {{"cmd", "find"}, {"path", "SaveNotice/Panel"}}).value("activeInHierarchy", true));
        EXPECT_EQ(coinsOnDisk(data), kSeeded + 5.0);
    }
    ask(game, {{"cmd", "quit"}});
    EXPECT_EQ(game.wait(), 0) << "a refused write never ends the game";
    if (c.hold != Hold::OtherProgramWriting) {
        EXPECT_EQ(coinsOnDisk(data), kSeeded);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Holds, UnwritableSave,
    testing::Values(UnwritableCase{"anotherProgramWriting", Hold::OtherProgramWriting,
                                   "another program holds the save file"},
                    UnwritableCase{"fileSizeLimit", Hold::SizeLimitBelowTheFiles,
                                   "the file size limit is reached"},
                    UnwritableCase{"readOnlyFile", Hold::ReadOnlyFile, "the save file is read-only"}),
    [](const testing::TestParamInfo<UnwritableCase>& info) { return std::string(info.param.name); });

} // namespace

#include "TempDir.h"

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <memory>

#include <csignal>
#include <fstream>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

World::Config fixed() {
    return World::Config{1.0f / 60.0f, 1};
}

// Keeps only the permission bits, dropping the file type. A path that cannot be read gives 0,
// which fails a comparison with 0600 or 0700.
unsigned modeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? unsigned(info.st_mode & 0777) : 0u;
}

// Binary mode keeps the bytes unchanged for an exact comparison. A file that cannot be opened
// reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts a set-aside database once: its -wal and -shm companions share the prefix but are skipped.
// The order of the result is whatever the directory gives.
std::vector<fs::path> corruptFilesIn(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-") &&
            !entry.path().filename().string().ends_with("-wal") &&
            !entry.path().filename().string().ends_with("-shm"))
            found.push_back(entry.path());
    return found;
}

TEST(Prefs, absentKeysAndKeysOfAnotherTypeReadAsTheDefault) {
    World world(fixed());
    Prefs& prefs = world.system<Prefs>(); // no data directory: in memory
    EXPECT_FALSE(prefs.isOpen());
    EXPECT_EQ(prefs.getInt("Level", 1), 1);
    EXPECT_EQ(prefs.getFloat("Coins", 1300.0f), 1300.0f);
    EXPECT_EQ(prefs.getString("Viber"), "");
    EXPECT_FALSE(prefs.hasKey("Level"));

    prefs.setInt("Sound", 2);
    EXPECT_TRUE(prefs.hasKey("Sound"));
    EXPECT_EQ(prefs.getInt("Sound", 0), 2);
    // The integer 2 is not converted: a read as another type gives the caller's default, here 2.5.
    EXPECT_EQ(prefs.getFloat("Sound", 2.5f), 2.5f);
    EXPECT_EQ(prefs.getString("Sound", "none"), "none");

    prefs.setFloat("Sound", 1.0f); // a write replaces the type too
    EXPECT_EQ(prefs.getInt("Sound", 7), 7);
    EXPECT_EQ(prefs.getFloat("Sound", 0.0f), 1.0f);
    world.step();
    EXPECT_EQ(prefs.getFloat("Sound", 0.0f), 1.0f);
}

// One store per data directory: a second one on it reads and writes nothing while the first
// holds it, and has it once the first is gone.
TEST(Prefs, aSecondStoreOnAHeldDirectoryTouchesNothingUntilTheFirstIsGone) {
    TempDir dir;
    const fs::path dataDir = dir.path() / "storekeeper";
    auto first = std::make_unique<World>(fixed());
    Prefs& held = first->system<Prefs>();
    ASSERT_TRUE(held.open(dataDir));
    held.setInt("Level", 4);
    held.save();
    EXPECT_FALSE(held.heldByAnotherGame());

    World second(fixed());
    Prefs& other = second.system<Prefs>();
    EXPECT_FALSE(other.open(dataDir));
    EXPECT_TRUE(other.heldByAnotherGame());
    EXPECT_FALSE(other.hasKey("Level"));
    second.step();
    held.setInt("Level", 5);
    first->step();

    first.reset();
    EXPECT_TRUE(other.open(dataDir));
    EXPECT_FALSE(other.heldByAnotherGame());
    EXPECT_EQ(other.getInt("Level"), 5);
}

TEST(Prefs, valuesAndTheirTypesSurviveAReopenWithOwnerOnlyFiles) {
    TempDir dir;
    const fs::path dataDir = dir.path() / "storekeeper";
    {
        World world(fixed());
        Prefs& prefs = world.system<Prefs>();
        ASSERT_TRUE(prefs.open(dataDir));
        prefs.setInt("Level", 4);
        prefs.setInt("Min", std::numeric_limits<int32_t>::min());
        prefs.setFloat("Coins", 83.33334f);
        prefs.setFloat("Music", 2.0f);
        prefs.setString("ManageDelivery", R"({"target":[3,3,7]})");
        prefs.setString("Empty", "");
        prefs.setDouble("Balance", 250000.37); // beyond the cents a float holds
        prefs.setDouble("Huge", 1.0e39);
        world.step();
        EXPECT_EQ(modeOf(dataDir), 0700u);
        EXPECT_EQ(modeOf(dataDir / "prefs.sqlite3"), 0600u);
        // Its journal, while the store is open, is as private as the file.
        ASSERT_TRUE(fs::exists(dataDir / "prefs.sqlite3-wal"));
        EXPECT_EQ(modeOf(dataDir / "prefs.sqlite3-wal"), 0600u);
    }
    World world(fixed());
    Prefs& prefs = world.system<Prefs>();
    ASSERT_TRUE(prefs.open(dataDir));
    EXPECT_EQ(prefs.dataDir(), dataDir);
    EXPECT_EQ(prefs.getInt("Level", 1), 4);
    EXPECT_EQ(prefs.getInt("Min", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(prefs.getFloat("Coins", 0.0f), 83.33334f);
    EXPECT_EQ(prefs.getFloat("Music", 0.0f), 2.0f);
    EXPECT_EQ(prefs.getInt("Music", -1), -1) << "a float 2.0 must not come back as an integer";
    EXPECT_EQ(prefs.getString("ManageDelivery"), R"({"target":[3,3,7]})");
    EXPECT_TRUE(prefs.hasKey("Empty"));
    EXPECT_FALSE(prefs.hasKey("Tutorial3"));
    EXPECT_EQ(prefs.getDouble("Balance"), 250000.37);
    EXPECT_EQ(prefs.getFloat("Balance"), 250000.37f) << "a double is still a float key";
    EXPECT_EQ(prefs.getDouble("Coins"), double(83.33334f));
    EXPECT_EQ(prefs.getFloat("Huge"), std::numeric_limits<float>::infinity()) << "past a float's range";
}

TEST(Prefs, keysAreTextOfAnyKindNeverSql) {
    // The explicit length of 10 keeps the part after the NUL, which a plain literal would lose.
    // The empty string is a valid key too.
    const std::vector<std::string> keys = {
        "it's",         "\"quoted\"", "a; DROP TABLE prefs; --",      "Robert'); DELETE FROM prefs;--",
        "Größe ✓ 日本", "",           std::string("nul\0inside", 10), "%_*?",
    };
    TempDir dir;
    {
        World world(fixed());
        Prefs& prefs = world.system<Prefs>();
        ASSERT_TRUE(prefs.open(dir.path()));
        for (size_t i = 0; i < keys.size(); ++i)
            prefs.setString(keys[i], "value " + keys[i]);
        prefs.setInt("Level", 3);
        world.step();
    }
    World world(fixed());
    Prefs& prefs = world.system<Prefs>();
    ASSERT_TRUE(prefs.open(dir.path()));
    for (const std::string& key : keys)
        EXPECT_EQ(prefs.getString(key, "absent"), "value " + key) << key;
    EXPECT_FALSE(prefs.hasKey("nul")) << "a key is not cut at a NUL byte";
    EXPECT_EQ(prefs.getInt("Level", 1), 3);
}

TEST(Prefs, valuesSetBeforeTheFileIsAttachedWinAndAreWritten) {
    TempDir dir;
    {
        World world(fixed());
        Prefs& prefs = world.system<Prefs>();
        ASSERT_TRUE(prefs.open(dir.path()));
        prefs.setInt("Level", 2);
        prefs.setInt("Mode", 2);
        world.step();
    }
    {
        World world(fixed());
        Prefs& prefs = world.system<Prefs>();
        // This world holds Level 5 in memory while the file holds 2. Opening has to keep the 5,
        // yet still load Mode, which was not set here.
        prefs.setInt("Level", 5); // before open, as a service set up early would
        ASSERT_TRUE(prefs.open(dir.path()));
        EXPECT_EQ(prefs.getInt("Level", 1), 5);
        EXPECT_EQ(prefs.getInt("Mode", 1), 2);
        world.step();
    }
    World world(fixed());
    Prefs& prefs = world.system<Prefs>();
    ASSERT_TRUE(prefs.open(dir.path()));
    // Only a third world can show that the 5 was written over the 2 in the file, and not just kept
    // in memory.
    EXPECT_EQ(prefs.getInt("Level", 1), 5);
}

// One file content that cannot be opened as a database. GoogleTest finds the PrintTo below through
// the type's namespace, so the two have to stay together.
struct UnreadableFile {
    const char* name;
    std::string bytes;
};
// Test lists and failures name the case, not its bytes.
void PrintTo(const UnreadableFile& c, std::ostream* os) {
    *os << c.name;
}

class PrefsUnreadableFile : public ::testing::TestWithParam<UnreadableFile> {};

// Plants the bytes as the preference file and expects opening to succeed with an empty store, an
// error in the log and the old file kept under another name. A second opening must find the new
// store sound and set nothing more aside.
TEST_P(PrefsUnreadableFile, isMovedAsideAndAFreshStoreWorks) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite3";
    {
        std::ofstream out(file, std::ios::binary);
        out << GetParam().bytes;
    }
    // Drops earlier lines, so an error found below comes from this opening.
    Log::clear();
    {
        World world(fixed());
        Prefs& prefs = world.system<Prefs>();
        ASSERT_TRUE(prefs.open(dir.path()));
        EXPECT_FALSE(prefs.hasKey("Level"));
        prefs.setInt("Level", 6);
        world.step();
    }
    bool loggedError = false;
    for (const LogLine& line : Log::lines())
        loggedError |=
            line.level == LogLevel::Error && line.text.find("not a readable database") != std::string::npos;
    EXPECT_TRUE(loggedError);

    const std::vector<fs::path> aside = corruptFilesIn(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), GetParam().bytes) << "the unreadable file is kept byte for byte";

    World world(fixed());
    Prefs& prefs = world.system<Prefs>();
    ASSERT_TRUE(prefs.open(dir.path()));
    EXPECT_EQ(prefs.getInt("Level", 1), 6);
    EXPECT_EQ(corruptFilesIn(dir.path()).size(), 1u);
}

// Begins with the 16 bytes that mark an SQLite file, the closing NUL included, so the damage only
// shows after that mark. The length is given because the literal would otherwise end at the NUL.
// The filler is a fixed pattern: 7, 138, 13 and so on.
std::string sqliteHeaderThenGarbage() {
    std::string bytes("SQLite format 3\0", 16);
    for (int i = 0; i < 8192; ++i)
        bytes.push_back(char((i * 131 + 7) & 0xff));
    return bytes;
}

// A linear congruential generator with a fixed seed, so each run tests the same bytes. The
// unsigned state wraps at 32 bits by design, and the top byte is taken because the low bits of
// such a generator repeat quickly.
std::string pseudoRandomBytes() {
    std::string bytes;
    uint32_t state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes.push_back(char(state >> 24));
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsUnreadableFile,
                         ::testing::Values(UnreadableFile{"shortText", "this is not a database\n"},
                                           UnreadableFile{"randomBytes", pseudoRandomBytes()},
                                           UnreadableFile{"sqliteHeaderThenGarbage",
                                                          sqliteHeaderThenGarbage()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Prefs, aDatabaseWithADamagedPageIsMovedAsideAndTheRowsThatReadBackAreSalvaged) {
    TempDir dir;
    {
        World world(fixed());
        Prefs& prefs = world.system<Prefs>();
        ASSERT_TRUE(prefs.open(dir.path()));
        // The values alone take 120,000 bytes, about thirty blocks of 4096, so damage within one
        // block leaves most rows readable.
        for (int i = 0; i < 2000; ++i)
            prefs.setString("Shelf" + std::to_string(i), std::string(60, 'x'));
        world.step();
    } // closing folds the journal into the file
    const fs::path file = dir.path() / "prefs.sqlite3";
    // Makes sure the damage below overwrites existing data instead of lengthening the file.
    ASSERT_GT(fs::file_size(file), 4u * 4096u);
    {
        // Opening for both reading and writing keeps the content; an output stream alone would
        // truncate the file.
        std::fstream damage(file, std::ios::in | std::ios::out | std::ios::binary);
        // Writes bytes 12296 to 15295, all inside the fourth block of 4096, which runs from 12288
        // to 16383. The start of the file stays intact.
        damage.seekp(3 * 4096 + 8);
        for (int i = 0; i < 3000; ++i)
            damage.put(char((i * 37 + 11) & 0xff));
    }
    Log::clear();
    {
        World world(fixed());
        Prefs& prefs = world.system<Prefs>();
        ASSERT_TRUE(prefs.open(dir.path()));
        EXPECT_EQ(corruptFilesIn(dir.path()).size(), 1u);
        world.step();
    }
    bool toldSo = false;
    for (const LogLine& line : Log::lines())
        toldSo |= line.text.find("from the damaged preference file into the fresh one") != std::string::npos;
    EXPECT_TRUE(toldSo);
    // The salvaged rows are in the new file, each with the value and type it was written with.
    World world(fixed());
    Prefs& prefs = world.system<Prefs>();
    ASSERT_TRUE(prefs.open(dir.path()));
    int salvaged = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::string key = "Shelf" + std::to_string(i);
        // Rows from the damaged part may be gone, but a row that is present must have its full
        // value.
        if (!prefs.hasKey(key)) continue;
        ++salvaged;
        EXPECT_EQ(prefs.getString(key), std::string(60, 'x')) << key;
    }
    EXPECT_GT(salvaged, 1000) << "most rows sit on pages that are not damaged";
    // At least one row must be missing, which shows that the damage really hit stored data.
    EXPECT_LT(salvaged, 2000);
}

// The child writes one full frame, changes one more key and waits to be killed; the parent then
// opens the same directory. SIGKILL cannot be caught, so no destructor gets to close the store or
// save the late change.
TEST(Prefs, aProcessKilledAfterAFrameKeepsThatFramesChanges) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        World world(fixed());
        Prefs& prefs = world.system<Prefs>();
        // Leaves through _exit, so the child runs neither the exit handlers nor the destructor of
        // its copy of the temporary directory, which the parent still needs.
        if (!prefs.open(dir.path())) ::_exit(3);
        prefs.setFloat("Coins", 1250.5f);
        prefs.setInt("StorePurchased", 1);
        prefs.setString("ManageDelivery", R"({"target":[3,3,7]})");
        world.step();
        prefs.setInt("InTheKilledFrame", 1); // its frame never ends
        const char done = 'x';
        // The byte is sent after the late change, so once the parent reads it, both the finished
        // frame and the unfinished one are in place.
        if (::write(ready[1], &done, 1) != 1) ::_exit(4);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char signal = 0;
    // The parent has closed its own write end, so if the child dies early this returns 0 instead
    // of blocking for good.
    const ssize_t got = ::read(ready[0], &signal, 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked only after the child has been killed and reaped, so a failure here leaves no process
    // behind.
    ASSERT_EQ(got, 1) << "the child stopped before finishing its frame";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    World world(fixed());
    Prefs& prefs = world.system<Prefs>();
    ASSERT_TRUE(prefs.open(dir.path()));
    EXPECT_EQ(prefs.getFloat("Coins", 1300.0f), 1250.5f);
    EXPECT_EQ(prefs.getInt("StorePurchased", 0), 1);
    EXPECT_EQ(prefs.getString("ManageDelivery"), R"({"target":[3,3,7]})");
    // Setting a value does not write it by itself; without a step it is lost with the process.
    EXPECT_FALSE(prefs.hasKey("InTheKilledFrame"));
}

// The browser keeps the store on a file system without shared memory and copies the files to
// lasting storage after a commit: there the file alone, copied between commits, holds every
// committed change.
TEST(Prefs, withARollbackJournalTheFileAloneHoldsEachCommitAndTheCommitsAreAnnounced) {
    TempDir dir;
    World world(fixed());
    Prefs& prefs = world.system<Prefs>();
    prefs.rollbackJournal = true;
    int announced = 0;
    prefs.onCommitted = [&] { ++announced; };
    ASSERT_TRUE(prefs.open(dir.path()));
    prefs.setFloat("Coins", 980.0f);
    prefs.setString("Shelf1", R"({"target":[1,2]})");
    world.step();
    EXPECT_EQ(announced, 1);
    world.step();
    EXPECT_EQ(announced, 1) << "a frame that changed nothing is no commit";
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.sqlite3-wal"));
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.sqlite3-journal")) << "a journal left between commits";

    const fs::path copy = dir.path() / "copy";
    fs::create_directories(copy);
    fs::copy_file(dir.path() / "prefs.sqlite3", copy / "prefs.sqlite3");
    World other(fixed());
    Prefs& copied = other.system<Prefs>();
    ASSERT_TRUE(copied.open(copy));
    EXPECT_EQ(copied.getFloat("Coins"), 980.0f);
    EXPECT_EQ(copied.getString("Shelf1"), R"({"target":[1,2]})");
    prefs.save();
    EXPECT_EQ(announced, 2) << "a save is announced too";
}

} // namespace

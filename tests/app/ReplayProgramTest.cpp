#include "ProgramRun.h"
#include "TempDir.h"
#include "WorkingStore.h"

#include "platform/replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Standard output without the wall-clock figure, which no two runs share.
std::string dayLines(const std::string& out) {
    std::istringstream in(out);
    std::string line, kept;
    while (std::getline(in, line)) {
        if (const size_t wall = line.find(",\"wallSeconds\""); wall != std::string::npos) line.erase(wall);
        kept += line + "\n";
    }
    return kept;
}

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary folder a replay says it ran in.
fs::path replayFolder(const std::string& err) {
    const std::string said = "running on a copy of the recorded save in ";
    const size_t at = err.find(said);
    if (at == std::string::npos) return {};
    return err.substr(at + said.size(), err.find('\n', at) - at - said.size());
}

void writeChanged(const fs::path& from, const fs::path& to,
                  const std::function<void(replay::Recording&)>& change) {
    std::string error;
    std::optional<replay::Recording> r = replay::readFile(from.string(), error);
    ASSERT_TRUE(r) << error;
    change(*r);
    std::ofstream(to, std::ios::binary) << replay::serialize(*r);
}

class ReplayProgram : public ::testing::Test {
protected:
    // A day of autoplay, recorded once for the whole suite (each test of it runs in a process of its own,
    // so this runs three times; under the sanitizers on two cores a longer run passed the test limit).
    static void SetUpTestSuite() {
        scratch_ = new TempDir;
        recording_ = scratch_->path() / "a-day.skr";
        recorded_ =
            new ProgramRun(runProgram({"--headless", "--autoplay", "--days", "1", "--data-dir",
                                       (scratch_->path() / "save").string(), "--record", recording_.string()},
                                      scratch_->path()));
    }
    static void TearDownTestSuite() {
        delete recorded_;
        delete scratch_;
    }
    static inline TempDir* scratch_ = nullptr;
    static inline ProgramRun* recorded_ = nullptr;
    static inline fs::path recording_;
};
} // namespace

TEST_F(ReplayProgram, aDayOfAutoplayReplaysWithTheSameDayAndStateAndLeavesTheSaveAlone) {
    ASSERT_EQ(recorded_->status, 0) << recorded_->err;
    const fs::path save = scratch_->path() / "save" / "prefs.sqlite3";
    const std::string saveBefore = fileBytes(save);

    const ProgramRun replayed = runProgram({"--replay", recording_.string()}, scratch_->path());
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(dayLines(replayed.out), dayLines(recorded_->out));
    EXPECT_EQ(std::count(replayed.out.begin(), replayed.out.end(), '\n'), 2); // the day and the summary
    EXPECT_NE(replayed.err.find("every frame matched"), std::string::npos) << replayed.err;
    // The final hash covers the objects, their places, the balance and every saved value.
    EXPECT_EQ(fileBytes(save), saveBefore) << "the replay wrote the player's save";
    const fs::path folder = replayFolder(replayed.err);
    EXPECT_EQ(folder.filename().string().rfind("storekeeper-replay-", 0), 0u) << replayed.err;
    EXPECT_FALSE(fs::exists(folder)) << "the replay left its temporary folder behind";
}

TEST_F(ReplayProgram, aRunThatDiffersIsNamedAtItsFirstFrameWithExitFour) {
    ASSERT_EQ(recorded_->status, 0) << recorded_->err;
    // A recorded balance that the run does not reach: the frame of that hash, and the part.
    const fs::path otherBalance = scratch_->path() / "other-balance.skr";
    writeChanged(recording_, otherBalance, [](replay::Recording& r) { r.hashes.at(3).values.at(2) ^= 1; });
    ProgramRun replayed = runProgram({"--replay", otherBalance.string()}, scratch_->path());
    EXPECT_EQ(replayed.status, 4) << replayed.err;
    EXPECT_NE(replayed.err.find("storekeeper: Replay diverged at frame 2,399: balance\n"), std::string::npos)
        << replayed.err;
    // Another seed: the customers come otherwise, and the run is caught where it first shows.
    const fs::path otherSeed = scratch_->path() / "other-seed.skr";
    writeChanged(recording_, otherSeed, [](replay::Recording& r) { r.seed += 1; });
    replayed = runProgram({"--replay", otherSeed.string()}, scratch_->path());
    EXPECT_EQ(replayed.status, 4) << replayed.err;
    EXPECT_NE(replayed.err.find("storekeeper: Replay diverged at frame "), std::string::npos) << replayed.err;
}

TEST_F(ReplayProgram, aRecordingFromAnotherBuildOrDamagedIsRefusedWithExitTwo) {
    ASSERT_EQ(recorded_->status, 0) << recorded_->err;
    const fs::path older = scratch_->path() / "older.skr";
    writeChanged(recording_, older, [](replay::Recording& r) { r.gameVersion = "0.0.1"; });
    const fs::path otherBuild = scratch_->path() / "other-build.skr";
    writeChanged(recording_, otherBuild, [](replay::Recording& r) { r.buildOptions = "another compiler"; });
    const fs::path cut = scratch_->path() / "cut.skr";
    const std::string bytes = fileBytes(recording_);
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 3);
    const struct {
        fs::path file;
        const char* said;
    } cases[] = {{older, "the recording was made by version 0.0.1"},
                 {otherBuild, "the recording was made by a build with other options"},
                 {cut, "the recording is truncated"},
                 {scratch_->path() / "missing.skr", "cannot open"}};
    for (const auto& c : cases) {
        const ProgramRun run = runProgram({"--replay", c.file.string()}, scratch_->path());
        EXPECT_EQ(run.status, 2) << c.file;
        EXPECT_NE(run.err.find(std::string("storekeeper: --replay: ") + c.said), std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
    }
}

namespace {
// Five minutes in the working store, driven as a tester would: a TV ordered at the laptop, its box
// carried to the TV shelf, the store opened, a walk, a look round with the pointer, then the day
// going on. The answers do not steer it, so it is a file on standard input. Frames of 0.1 s keep
// a window's run short.
constexpr const char* kStoreSession[] = {
    R"({"cmd":"load","scene":"Store"})",
    R"({"cmd":"set","path":"Outside/Delivery","component":"ManageDelivery","fields":{"deliveryTime":1.0}})",
    R"({"cmd":"step","frames":2})",
    R"({"cmd":"aim","path":"Store/Laptop"})",
    R"({"cmd":"button","name":"Interact","action":"tap"})",
    R"({"cmd":"step","frames":20})",
    R"({"cmd":"call","path":"LaptopCanvas/StorePanel/ElectronicsList/Viewport/Content/Smart TV Row","component":"Product","method":"AddToCartButton"})",
    R"({"cmd":"call","path":"Store/Laptop","component":"OnlineStoreManager","method":"Buy"})",
    R"({"cmd":"call","path":"Store/Laptop","component":"OnlineStoreManager","method":"Close"})",
    R"({"cmd":"step","frames":120})",
    R"({"cmd":"aim","path":"Outside/Delivery/DropOff/Smart TV Box"})",
    R"({"cmd":"button","name":"Interact","action":"tap"})",
    R"({"cmd":"step","frames":20})",
    R"({"cmd":"aim","path":"Store/LeftWall/TvShelf"})",
    R"({"cmd":"button","name":"Interact","action":"tap"})",
    R"({"cmd":"step","frames":60})",
    R"({"cmd":"aim","path":"Outside/StoreSign"})",
    R"({"cmd":"button","name":"Interact","action":"tap"})",
    R"({"cmd":"step","frames":10})",
    R"({"cmd":"key","key":"w","action":"down"})",
    R"({"cmd":"run","seconds":2})",
    R"({"cmd":"key","key":"w","action":"up"})",
    R"({"cmd":"pointer","x":320,"y":180,"action":"down"})",
    R"({"cmd":"pointer","x":360,"y":170,"action":"move"})",
    R"({"cmd":"step","frames":5})",
    R"({"cmd":"pointer","x":400,"y":160,"action":"move"})",
    R"({"cmd":"pointer","x":400,"y":160,"action":"up"})",
    R"({"cmd":"key","key":"a","action":"tap"})",
    R"({"cmd":"run","seconds":270})",
    R"({"cmd":"quit"})",
};

class ReplayDriven : public ::testing::Test {
protected:
    // The session recorded headless, or in a window on a virtual display.
    ProgramRun recordSession(bool windowed, const fs::path& file) {
        const fs::path data = dir_.path() / (windowed ? "window" : "headless");
        seedWorkingStore(data);
        const fs::path script = dir_.path() / "session.jsonl";
        std::ofstream out(script);
        for (const char* line : kStoreSession)
            out << line << "\n";
        out.close();
        std::vector<std::string> args = {"--drive",     "--fixed-dt", "0.1",        "--width",
                                         "640",         "--height",   "360",        "--data-dir",
                                         data.string(), "--record",   file.string()};
        if (!windowed) {
            args.insert(args.begin(), "--headless");
            return runProgram(args, dir_.path(), STOREKEEPER_BINARY, script);
        }
        args.insert(args.begin(), {"-a", "-s", "-screen 0 1280x720x24", STOREKEEPER_BINARY});
        return runProgram(args, dir_.path(), "/usr/bin/xvfb-run", script);
    }
    ProgramRun replayed(const fs::path& file) { return runProgram({"--replay", file.string()}, dir_.path()); }
    TempDir dir_;
};
} // namespace

TEST_F(ReplayDriven, aDrivenSessionReplaysFromItsInputsAndCommandsHeadlessAlsoFromAWindow) {
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "window" : "headless");
        if (windowed && !fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
        const fs::path file = dir_.path() / (windowed ? "window.skr" : "headless.skr");
        const ProgramRun recorded = recordSession(windowed, file);
        ASSERT_EQ(recorded.status, 0) << recorded.err;
        EXPECT_EQ(recorded.out.find("\"ok\":false"), std::string::npos) << recorded.out;
        std::string error;
        const std::optional<replay::Recording> r = replay::readFile(file.string(), error);
        ASSERT_TRUE(r) << error;
        EXPECT_GT(r->frames.size(), 2900u); // five minutes of 0.1 s frames

        const ProgramRun run = replayed(file);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("every frame matched"), std::string::npos) << run.err;
    }
}

// The replay runs on what the file holds: without the walk's keys, or without the commands that
// bought and carried the TV, it is another run, and the check says so.
TEST_F(ReplayDriven, theRecordedInputsAndCommandsAreWhatTheReplayRuns) {
    const fs::path file = dir_.path() / "session.skr";
    ASSERT_EQ(recordSession(false, file).status, 0);
    const struct {
        const char* name;
        std::function<void(replay::Recording&)> change;
        const char* said;
    } cases[] = {
        {"no keys",
         [](replay::Recording& r) {
             for (auto& f : r.frames)
                 f.keys.clear();
         },
         ": transforms"},
        {"no commands",
         [](replay::Recording& r) {
             for (auto& f : r.frames)
                 std::erase_if(f.actions, [](const replay::Action& a) {
                     return a.kind == replay::Action::Command &&
                            a.command.find("\"load\"") == std::string::npos;
                 });
         },
         "Replay diverged at frame "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path changed = dir_.path() / (std::string(c.name) + ".skr");
        writeChanged(file, changed, c.change);
        const ProgramRun run = replayed(changed);
        EXPECT_EQ(run.status, 4) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

#include "ProgramRun.h"
#include "TempDir.h"
#include "WorkingStore.h"

#include "platform/Fields.h"
#include "platform/replay/ReplayFile.h"
#include "scenes/store/StorePaths.h"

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
std::vector<Json> storeSession() {
    using namespace storepath;
    const std::string box = std::string(kDropOff) + "/Smart TV Box";
    auto tap = Json{{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}};
    auto step = [](int frames) { return Json{{"cmd", "step"}, {"frames", frames}}; };
    auto aim = [](const std::string& path) { return Json{{"cmd", "aim"}, {"path", path}}; };
    auto call = [](const std::string& path, const char* component, const char* method) {
        return Json{{"cmd", "call"}, {"path", path}, {"component", component}, {"method", method}};
    };
    auto key = [](const char* k, const char* action) {
        return Json{{"cmd", "key"}, {"key", k}, {"action", action}};
    };
    auto pointer = [](int x, int y, const char* action) {
        return Json{{"cmd", "pointer"}, {"x", x}, {"y", y}, {"action", action}};
    };
    auto run = [](double seconds) { return Json{{"cmd", "run"}, {"seconds", seconds}}; };
    return {Json{{"cmd", "load"}, {"scene", "Store"}},
            Json{{"cmd", "set"},
                 {"path", kDelivery},
                 {"component", "ManageDelivery"},
                 {"fields", {{"deliveryTime", 1.0}}}},
            step(2),
            aim(kLaptop),
            tap,
            step(20),
            call(std::string(kElectronicsRows) + "/Smart TV Row", "Product", "AddToCartButton"),
            call(kLaptop, "OnlineStoreManager", "Buy"),
            call(kLaptop, "OnlineStoreManager", "Close"),
            step(120),
            aim(box),
            tap,
            step(20),
            aim("Store/LeftWall/TvShelf"),
            tap,
            step(60),
            aim(kStoreSign),
            tap,
            step(10),
            key("w", "down"),
            run(2),
            key("w", "up"),
            pointer(160, 90, "down"),
            pointer(180, 85, "move"),
            step(5),
            pointer(200, 80, "move"),
            pointer(200, 80, "up"),
            key("a", "tap"),
            run(270),
            Json{{"cmd", "quit"}}};
}

class ReplayDriven : public ::testing::Test {
protected:
    // The session recorded headless, or in a window on a virtual display.
    ProgramRun recordSession(bool windowed, const fs::path& file) {
        const fs::path data = dir_.path() / (windowed ? "window" : "headless");
        seedWorkingStore(data);
        const fs::path script = dir_.path() / "session.jsonl";
        std::ofstream out(script);
        for (const Json& command : storeSession())
            out << command.dump() << "\n";
        out.close();
        std::vector<std::string> args = {"--drive",     "--fixed-dt", "0.1",        "--width",
                                         "320",         "--height",   "180",        "--data-dir",
                                         data.string(), "--record",   file.string()};
        if (!windowed) {
            args.insert(args.begin(), "--headless");
            return runProgram(args, dir_.path(), STOREKEEPER_BINARY, script);
        }
        // The window's system libraries (the session bus) keep allocations of their own to the end,
        // which the leak checker of a sanitizer build would count against the game.
        args.insert(args.begin(), {"ASAN_OPTIONS=detect_leaks=0", "/usr/bin/xvfb-run", "-a", "-s",
                                   "-screen 0 1280x720x24", STOREKEEPER_BINARY});
        return runProgram(args, dir_.path(), "/usr/bin/env", script);
    }
    ProgramRun replayed(const fs::path& file) { return runProgram({"--replay", file.string()}, dir_.path()); }
    void expectReplaysTheSame(bool windowed) {
        const fs::path file = dir_.path() / "session.skr";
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
    TempDir dir_;
};
} // namespace

TEST_F(ReplayDriven, aDrivenSessionReplaysFromItsInputsAndCommands) {
    expectReplaysTheSame(false);
}

TEST_F(ReplayDriven, aDrivenSessionInAWindowReplaysHeadlessToTheSameHashes) {
    if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    expectReplaysTheSame(true);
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

// A window's session keeps its recording in the data folder; the pause panel's button saves what
// it holds so far as a file of its own, says where, and that file replays.
TEST_F(ReplayDriven, thePausePanelSavesTheSessionForABugReportAndItReplays) {
    if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path data = dir_.path() / "player";
    seedWorkingStore(data);
    const std::string where = "StorePauseCanvas/PausePanel/Card/BugReplayWhere";
    const Json session[] = {
        {{"cmd", "load"}, {"scene", "Store"}},
        {{"cmd", "step"}, {"frames", 60}},
        {{"cmd", "key"}, {"key", "w"}, {"action", "down"}},
        {{"cmd", "run"}, {"seconds", 1}},
        {{"cmd", "key"}, {"key", "w"}, {"action", "up"}},
        {{"cmd", "key"}, {"key", "escape"}, {"action", "tap"}},
        {{"cmd", "step"}, {"frames", 30}},
        {{"cmd", "click"}, {"path", "StorePauseCanvas/PausePanel/Card/BugReplayButton"}},
        {{"cmd", "step"}, {"frames", 30}},
        {{"cmd", "text"}, {"path", where}},
        {{"cmd", "quit"}},
    };
    const fs::path script = dir_.path() / "pause.jsonl";
    std::ofstream out(script);
    for (const Json& command : session)
        out << command.dump() << "\n";
    out.close();
    const ProgramRun run =
        runProgram({"ASAN_OPTIONS=detect_leaks=0", "/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x720x24",
                    STOREKEEPER_BINARY, "--drive", "--ads", "nofill", "--width", "320", "--height", "180",
                    "--data-dir", data.string()},
                   dir_.path(), "/usr/bin/env", script); // leaks: as the windowed session above
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string said = "Saved to ";
    const size_t at = run.out.find(said);
    ASSERT_NE(at, std::string::npos) << run.out;
    const fs::path saved = run.out.substr(at + said.size(), run.out.find('"', at) - at - said.size());
    EXPECT_EQ(saved.parent_path(), fs::absolute(data / "replays"));
    EXPECT_TRUE(fs::exists(data / "replays" / "session.skr"));
    for (const fs::path& file : {saved, data / "replays" / "session.skr"}) {
        const ProgramRun replay = replayed(file);
        EXPECT_EQ(replay.status, 0) << file << ": " << replay.err;
        EXPECT_NE(replay.err.find("every frame matched"), std::string::npos) << replay.err;
    }
}

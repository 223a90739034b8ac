// Every level played through the automation protocol with what a player has: the story panel's
// Start, walking with W towards where the player looks (the protocol's aim), the use button,
// the truck's pedals and steering buttons and its stop buttons. Each run ends on the result panel
// with the next level opened; a truck driven into the lake fails its level instead.
#include "DrivenCommands.h"

#include "levels/LevelBook.h"
#include "platform/Fields.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "scenes/gameplay/GamePlayPaths.h"
#include "story/LevelDescription.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>

namespace {

Vec3 vec(const Json& j) {
    return {j.value("x", 0.0f), j.value("y", 0.0f), j.value("z", 0.0f)};
}
float flatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
// Degrees from `from` to `to`, in -180..180.
float turnBetween(float from, float to) {
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return d;
}

// A data directory whose saves open level `number` and play it next, its how-to panel seen.
void seedLevel(const std::filesystem::path& dir, int number) {
    World world(World::Config{1.0f / 60.0f, 1});
    Prefs& prefs = world.system<Prefs>();
    ASSERT_TRUE(prefs.open(dir));
    prefs.setInt("Level", number);
    prefs.setInt("CurrentLevel", number);
    prefs.setInt("Objective", 1);
    prefs.save();
}

class LevelRun : public DrivenCommands {
public:
    LevelRun(const std::filesystem::path& dir, int number)
        : DrivenCommands(dir, {"--scene", "GamePlay", "--ads", "nofill"}),
          level_("Level" + std::to_string(number)) {}

    Vec3 position(const std::string& path) {
        return vec(send({{"cmd", "find"}, {"path", path}})["position"]);
    }
    void key(const char* k, const char* action) { send({{"cmd", "key"}, {"key", k}, {"action", action}}); }
    void hold(const std::string& button, bool down) {
        send({{"cmd", "button"}, {"name", button}, {"action", down ? "press" : "release"}});
    }
    void use() {
        send({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}});
        step(3);
    }
    // Buttons with a press effect act a quarter of a second after the release.
    void click(const std::string& path) {
        send({{"cmd", "click"}, {"path", path}});
        run(0.35f);
    }
    const std::string& level() const { return level_; }
    std::string task(size_t i) const { return level_ + "/Task" + std::to_string(i); }

    // ---- On foot ---------------------------------------------------------------------------

    // Turns the player towards `target` (an object with a collider) where it stands, then walks
    // with W until within `near` of it (on the ground) or `done` says so; re-aims each second.
    bool walkTo(const std::string& target, float near, const std::function<bool()>& done = {}) {
        const Vec3 goal = position(target);
        for (int second = 0; second < 90; ++second) {
            const Vec3 feet = position("Player");
            const float away = flatDistance(feet, goal);
            if (away <= near || (done && done())) {
                key("w", "up");
                return true;
            }
            // Standing where the player is: the aim only turns the head and body.
            const float drop = feet.y + 1.6f - goal.y;
            send({{"cmd", "aim"}, {"path", target}, {"distance", std::hypot(away, drop)}});
            key("w", "down");
            for (int i = 0; i < 10; ++i) {
                step(6);
                if (flatDistance(position("Player"), goal) <= near || (done && done())) {
                    key("w", "up");
                    return true;
                }
            }
        }
        key("w", "up");
        ADD_FAILURE() << "never reached " << target;
        return false;
    }
    // Close enough to use it: the last step is the protocol's aim from `distance`.
    void reachAndUse(const std::string& target, float distance) {
        walkTo(target, distance + 1.0f);
        const Json aimed = send({{"cmd", "aim"}, {"path", target}, {"distance", distance}});
        EXPECT_EQ(aimed.value("focus", Json()), Json(target)) << "aimed at " << target;
        use();
    }

    // ---- In the truck ----------------------------------------------------------------------

    // Drives through `point` (not stopping) or onto it until `arrived` says so, then stops.
    bool driveTo(Vec3 point, bool stopThere, const std::function<bool()>& arrived = {}) {
        for (int tick = 0; tick < 2400; ++tick) {
            const Json truck = send({{"cmd", "find"}, {"path", "Truck"}});
            const Vec3 at = vec(truck["position"]);
            const float heading = truck["rotation"].value("y", 0.0f);
            const float speed =
                send({{"cmd", "get"}, {"path", "Truck"}, {"component", "CarController"}})["fields"].value(
                    "speed", 0.0f);
            const float away = flatDistance(at, point);
            if (stopThere ? (arrived && arrived()) : away < 6.0f) {
                if (stopThere) stop();
                return true;
            }
            const float wanted = std::atan2(point.x - at.x, point.z - at.z) * 57.29578f;
            const float error = turnBetween(heading, wanted);
            // Against something: back off with the wheels the other way, as a player would.
            stuck_ = held_["Accelerate"] && std::abs(speed) < 0.5f ? stuck_ + 1 : 0;
            if (stuck_ > 40) {
                press("Accelerate", false);
                press(error > 0.0f ? "SteerLeft" : "SteerRight", true);
                press(error > 0.0f ? "SteerRight" : "SteerLeft", false);
                press("Brake", true);
                step(60);
                press("Brake", false);
                stuck_ = 0;
                continue;
            }
            press("SteerRight", error > 4.0f);
            press("SteerLeft", error < -4.0f);
            float cruise = std::abs(error) > 35.0f ? 3.5f : 8.0f;
            if (stopThere) cruise = std::min(cruise, std::max(2.0f, away * 0.6f));
            press("Accelerate", speed < cruise - 0.5f);
            press("Brake", speed > cruise + 1.5f);
            step(3);
        }
        stop();
        ADD_FAILURE() << "the truck never got to (" << point.x << ", " << point.z << ")";
        return false;
    }
    void stop() {
        press("Accelerate", false);
        press("SteerLeft", false);
        press("SteerRight", false);
        press("Brake", true);
        for (int i = 0; i < 100; ++i) {
            step(3);
            const float speed =
                send({{"cmd", "get"}, {"path", "Truck"}, {"component", "CarController"}})["fields"].value(
                    "speed", 0.0f);
            if (std::abs(speed) < 0.3f) break;
        }
        press("Brake", false);
    }

    // ---- Tasks ------------------------------------------------------------------------------

    void playTask(size_t i, const LevelTaskDescription& t) {
        ASSERT_TRUE(active(task(i))) << task(i) << " is not on";
        switch (t.kind) {
        case TaskKind::Reach:
            for (size_t w = 0; w < t.route.size(); ++w)
                walkTo(task(i) + "/Way" + std::to_string(w), 1.5f);
            walkTo(task(i) + "/Marker", 0.5f, [&] { return !active(task(i)); });
            break;
        case TaskKind::EnterTruck:
            reachAndUse("Truck", 2.6f);
            break;
        case TaskKind::LoadTruck:
        case TaskKind::UnloadTruck:
        case TaskKind::RefillTruck: {
            const std::string button = t.kind == TaskKind::LoadTruck     ? "Controls/LoadButton"
                                       : t.kind == TaskKind::UnloadTruck ? "Controls/UnloadButton"
                                                                         : "Controls/RefillButton";
            for (Vec3 point : t.route)
                driveTo(point, false);
            driveTo(t.goal, true, [&] { return active(button); });
            click(button);
            if (t.kind == TaskKind::UnloadTruck) { // the body tips at the bay, during the cut-scene
                run(2.0f);
                EXPECT_GT(
                    send({{"cmd", "get"}, {"path", "Truck"}, {"component", "TipperBody"}})["fields"].value(
                        "tipAngle", 0.0f),
                    10.0f);
            }
            break;
        }
        case TaskKind::CollectTrash: {
            reachAndUse(task(i) + "/Basket", 1.2f);
            run(0.4f);
            const Json pieces = send({{"cmd", "query"}, {"component", "Trash"}})["paths"];
            for (const Json& piece : pieces) {
                const std::string path = piece.get<std::string>();
                if (path.rfind(task(i) + "Trash/", 0) != 0 || !active(path)) continue;
                reachAndUse(path, 1.2f);
                run(0.6f); // the piece's jump into the basket
            }

            break;
        }
        case TaskKind::DropBags: {
            const Json bags = send({{"cmd", "query"}, {"component", "PickupItem"}})["paths"];
            for (const Json& bag : bags) {
                const std::string path = bag.get<std::string>();
                if (path.rfind(level_ + "/", 0) != 0 || !active(path)) continue;
                reachAndUse(path, 1.2f);
                reachAndUse(task(i) + "/Skip", 1.8f);
            }
            break;
        }
        }
    }

private:
    void press(const std::string& button, bool down) {
        bool& held = held_[button];
        if (held == down) return;
        held = down;
        hold(button, down);
    }

    std::string level_;
    std::map<std::string, bool> held_;
    int stuck_ = 0; // driving ticks with the pedal down and the truck not moving
};

struct LevelCase {
    int number;
    const char* name;
};
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name;
}

std::filesystem::path freshDir(const std::string& tag) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("storekeeper-levels-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

class LevelPlay : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelPlay, fromTheStoryPanelThroughEveryTaskToTheResultThatOpensTheNextLevel) {
    const LevelCase c = GetParam();
    const LevelDescription& d = levelbook::levels()[size_t(c.number - 1)];
    const std::filesystem::path dir = freshDir(c.name);
    seedLevel(dir, c.number);
    {
        LevelRun play(dir, c.number);
        play.run(0.5f);
        ASSERT_TRUE(play.active(gameplaypath::kStoryPanel));
        EXPECT_EQ(play.send({{"cmd", "text"}, {"path", "Panels/StoryPanel/Card/Title"}}).value("text", ""),
                  d.title);
        play.click(gameplaypath::kStoryStart);
        play.run(0.8f);
        for (size_t i = 0; i < d.tasks.size(); ++i) {
            SCOPED_TRACE("task " + std::to_string(i) + ": " + d.tasks[i].text);
            play.playTask(i, d.tasks[i]);
            if (i + 1 < d.tasks.size()) {
                // The cut-scene between its fades, then the next task.
                play.run(d.tasks[i].cutSceneSeconds + 1.8f);
                ASSERT_TRUE(play.active(play.task(i + 1)));
            }
        }
        play.run(d.tasks.back().cutSceneSeconds + 1.6f);
        const bool last = c.number == levelbook::kLevelCount;
        EXPECT_TRUE(
            play.active(last ? gameplaypath::kLastLevelCompletePanel : gameplaypath::kLevelCompletePanel));
        EXPECT_FALSE(play.active(gameplaypath::kLevelFailedPanel));
        EXPECT_EQ(play.pref("Level"), last ? c.number : c.number + 1);
        // How long the run took in the game's time (the result panel stops it), for the record.
        RecordProperty("gameSeconds", int(play.send({{"cmd", "time"}}).value("time", 0.0)));
        EXPECT_EQ(play.quit(), 0);
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(TenLevels, LevelPlay,
                         ::testing::Values(LevelCase{1, "NewInTown"}, LevelCase{2, "TheFirstRound"},
                                           LevelCase{3, "RunningOnEmpty"}, LevelCase{4, "ParkCleanUp"},
                                           LevelCase{5, "RushHour"}, LevelCase{6, "AlongTheLake"},
                                           LevelCase{7, "LakesideLitter"}, LevelCase{8, "RecyclingDay"},
                                           LevelCase{9, "MarketDay"}, LevelCase{10, "TheBigRound"}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(LevelWater, aTruckDrivenIntoTheLakeFailsTheLevel) {
    const std::filesystem::path dir = freshDir("water");
    seedLevel(dir, 6);
    {
        LevelRun play(dir, 6);
        play.run(0.5f);
        play.click(gameplaypath::kStoryStart);
        play.run(0.8f);
        play.reachAndUse("Truck", 2.6f);
        play.driveTo({40, 0, 60}, false);
        play.driveTo({40, 0, -10}, false);
        // Off the road, over the shore, into the water: the splash, and play stops.
        EXPECT_TRUE(play.driveTo({75, 0, -30}, true, [&] { return play.active(gameplaypath::kSplash); }));
        play.run(4.5f);
        EXPECT_TRUE(play.active(gameplaypath::kLevelFailedPanel));
        EXPECT_FALSE(play.active(gameplaypath::kLevelCompletePanel));
        EXPECT_EQ(play.pref("Level"), 6); // nothing opened
        EXPECT_EQ(play.quit(), 0);
    }
    std::filesystem::remove_all(dir);
}

} // namespace

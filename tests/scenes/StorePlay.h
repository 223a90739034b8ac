// StorePlay.h — the storekeeper program driven through the automation protocol as a player plays
// the store: aim and use things, click the panels, run the clock, read fields, texts and saves.
#pragma once
#include "ChangeButtons.h"
#include "DrivenProgram.h"

#include "platform/Fields.h"
#include "scenes/store/StorePaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class StorePlay {
public:
    explicit StorePlay(const std::filesystem::path& dataDir)
        : program_({STOREKEEPER_BINARY, "--headless", "--drive", "--data-dir", dataDir.string()},
                   dataDir.parent_path() / (dataDir.filename().string() + ".stderr")) {}

    // A player waits while an advert is being prepared and closes it once it can be closed.
    bool waitOutAdverts = true;

    // Sends a command and returns its answer; a failed command fails the test with its line.
    Json send(const Json& command) {
        const std::string line = program_.exchange(command.dump());
        const Json answer = Json::parse(line, nullptr, false);
        EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << command.dump() << " -> " << line;
        const std::string cmd = command.value("cmd", "");
        if (waitOutAdverts && (cmd == "step" || cmd == "run" || cmd == "click")) letAnAdvertPass();
        return answer.is_object() ? answer : Json::object();
    }
    void aimAndUse(const std::string& path, float distance = 1.2f) {
        send({{"cmd", "aim"}, {"path", path}, {"distance", distance}});
        send({{"cmd", "step"}, {"frames", 2}});
        send({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}});
        send({{"cmd", "step"}, {"frames", 3}});
    }
    void click(const std::string& path) { send({{"cmd", "click"}, {"path", path}}); }
    void run(float seconds) { send({{"cmd", "run"}, {"seconds", seconds}}); }
    Json fields(const std::string& path, const std::string& component) {
        return send({{"cmd", "get"}, {"path", path}, {"component", component}})["fields"];
    }
    Json pref(const std::string& key) { return send({{"cmd", "prefs"}, {"key", key}}); }
    std::string text(const std::string& path) {
        return send({{"cmd", "text"}, {"path", path}}).value("text", "");
    }
    bool active(const std::string& path) {
        return send({{"cmd", "find"}, {"path", path}}).value("active", false);
    }
    std::vector<std::string> events() {
        std::vector<std::string> names;
        const Json answer = send({{"cmd", "events"}});
        for (const Json& e : answer["events"])
            names.push_back(e.value("name", ""));
        return names;
    }
    // Taps a thing of the world where it shows on the screen, as a finger would. False when it is
    // not in front of the drawing camera.
    bool tapOnScreen(const std::string& path) {
        const Json at = send({{"cmd", "screenpoint"}, {"path", path}});
        if (!at.value("inFront", false)) return false;
        send({{"cmd", "pointer"}, {"x", at["x"]}, {"y", at["y"]}, {"action", "tap"}});
        send({{"cmd", "step"}, {"frames", 3}});
        return true;
    }
    // Clicks the coins and notes of the change panel that make up `cents`, biggest first.
    void giveChange(int64_t cents) {
        for (const std::string& button : changeButtons(cents))
            click(button);
    }
    // "$12.5" -> 1250, as a player reads a label.
    static int64_t centsOf(const std::string& text) {
        const std::string number = !text.empty() && text[0] == '$' ? text.substr(1) : text;
        return std::llround(std::strtod(number.c_str(), nullptr) * 100.0);
    }

    // Ends the program at once (SIGKILL), as a crash or a pulled plug would.
    void kill() { program_.killNow(); }

    int quit() {
        send({{"cmd", "quit"}});
        return program_.wait();
    }

private:
    bool shown(const char* path) {
        const Json answer =
            Json::parse(program_.exchange(Json{{"cmd", "find"}, {"path", path}}.dump()), nullptr, false);
        return answer.is_object() && answer.value("activeInHierarchy", false);
    }
    // Every advert of the store comes behind its loading panel, the frame after it goes.
    void letAnAdvertPass() {
        if (!shown(storepath::kLoadingAdPanel)) return;
        auto run = [this](double seconds) {
            program_.exchange(Json{{"cmd", "run"}, {"seconds", seconds}}.dump());
        };
        for (int wait = 0; wait < 20 && shown(storepath::kLoadingAdPanel); ++wait)
            run(0.5);
        run(0.1);
        for (int wait = 0; wait < 40 && shown("AdOverlay"); ++wait) {
            if (shown("AdOverlay/Window/Close"))
                program_.exchange(Json{{"cmd", "click"}, {"path", "AdOverlay/Window/Close"}}.dump());
            run(0.5);
        }
        if (shown(storepath::kLoadingAdPanel) || shown("AdOverlay"))
            ADD_FAILURE() << "an advert did not go away";
    }

    DrivenProgram program_;
};

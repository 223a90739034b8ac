// StorePlay.h — the storekeeper program driven through the automation protocol as a player plays
// the store: aim and use things, click the panels, run the clock, read fields, texts and saves.
#pragma once
#include "DrivenProgram.h"

#include "platform/Fields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class StorePlay {
public:
    explicit StorePlay(const std::filesystem::path& dataDir)
        : program_({STOREKEEPER_BINARY, "--headless", "--drive", "--data-dir", dataDir.string()},
                   dataDir.parent_path() / (dataDir.filename().string() + ".stderr")) {}

    // Sends a command and returns its answer; a failed command fails the test with its line.
    Json send(const Json& command) {
        const std::string line = program_.exchange(command.dump());
        const Json answer = Json::parse(line, nullptr, false);
        EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << command.dump() << " -> " << line;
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
    int quit() {
        send({{"cmd", "quit"}});
        return program_.wait();
    }

private:
    DrivenProgram program_;
};

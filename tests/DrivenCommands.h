// DrivenCommands.h — the storekeeper program driven through the automation protocol one JSON
// command at a time: `send` fails the test on a refused command, `tryCommand` takes a refusal
// as an answer (a thing that is not there), and the few questions every driven test asks.
#pragma once
#include "DrivenProgram.h"

#include "platform/Fields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class DrivenCommands {
public:
    // The program with `args` after its path, its log beside the data directory.
    DrivenCommands(const std::filesystem::path& dataDir, std::vector<std::string> args)
        : program_(withBinary(dataDir, std::move(args)),
                   dataDir.parent_path() / (dataDir.filename().string() + ".stderr")) {}

    Json send(const Json& command) {
        const std::string line = program_.exchange(command.dump());
        const Json answer = Json::parse(line, nullptr, false);
        EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << command.dump() << " -> " << line;
        return answer.is_object() ? answer : Json::object();
    }
    Json tryCommand(const Json& command) {
        const Json answer = Json::parse(program_.exchange(command.dump()), nullptr, false);
        return answer.is_object() ? answer : Json::object();
    }
    bool exists(const std::string& path) {
        return tryCommand({{"cmd", "find"}, {"path", path}}).value("ok", false);
    }
    bool active(const std::string& path) {
        const Json found = tryCommand({{"cmd", "find"}, {"path", path}});
        return found.value("ok", false) && found.value("activeInHierarchy", false);
    }
    void run(float seconds) { send({{"cmd", "run"}, {"seconds", seconds}}); }
    void step(int frames) { send({{"cmd", "step"}, {"frames", frames}}); }
    Json pref(const std::string& key) { return send({{"cmd", "prefs"}, {"key", key}})["value"]; }
    std::string text(const std::string& path) {
        return send({{"cmd", "text"}, {"path", path}}).value("text", "");
    }
    // Quits as a player closing the game would; the exit status.
    int quit() {
        send({{"cmd", "quit"}});
        return program_.wait();
    }

private:
    static std::vector<std::string> withBinary(const std::filesystem::path& dataDir,
                                               std::vector<std::string> args) {
        std::vector<std::string> all = {STOREKEEPER_BINARY, "--headless", "--drive", "--data-dir",
                                        dataDir.string()};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }

    DrivenProgram program_;
};

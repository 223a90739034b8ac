// DrivenGame.h — the store played through the automation protocol in a child program on a data
// directory, and what that directory's preference file holds: the pieces of the kill tests.
#pragma once
#include "DrivenProgram.h"
#include "platform/Fields.h"
#include "platform/Prefs.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

// `storekeeper --headless --drive --scene Store` on a data directory.
class DrivenGame {
public:
    DrivenGame(const std::filesystem::path& data, const std::filesystem::path& errors, unsigned seed)
        : program_({STOREKEEPER_BINARY, "--headless", "--drive", "--scene", "Store", "--data-dir",
                    data.string(), "--seed", std::to_string(seed)},
                   errors) {}

    Json ask(const Json& command) {
        const std::string line = program_.exchange(command.dump());
        if (std::getenv("KH_DEBUG"))
            std::fprintf(stderr, "> %s\n< %s\n", command.dump().c_str(), line.c_str());
        const Json answer = Json::parse(line, nullptr, false);
        return answer.is_discarded() ? Json{{"ok", false}, {"error", "no answer"}} : answer;
    }
    bool ok(const Json& command) { return ask(command).value("ok", false); }
    DrivenProgram& program() { return program_; }

    std::string prefString(const std::string& key) {
        const Json a = ask({{"cmd", "prefs"}, {"key", key}});
        return a.value("exists", false) && a["value"].is_string() ? a["value"].get<std::string>()
                                                                  : std::string();
    }

private:
    DrivenProgram program_;
};

// "Store/BackWall/PhoneShelf" -> "BackWallPhoneShelf": a shelf's key is its parent's name and its own.
inline std::string shelfKey(const std::string& path) {
    const size_t last = path.rfind('/');
    const size_t before = path.rfind('/', last - 1);
    return path.substr(before + 1, last - before - 1) + path.substr(last + 1);
}

// Every key of the preference file as it is on disk now, read through a connection of its own, as
// a game restarted after a kill reads it: texts as strings, numbers as numbers.
inline std::map<std::string, Json> prefsOnDisk(const std::filesystem::path& dataDir) {
    std::map<std::string, Json> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dataDir / Prefs::kFileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr) == SQLITE_OK)
            while (sqlite3_step(select) == SQLITE_ROW) {
                const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
                switch (sqlite3_column_type(select, 1)) {
                case SQLITE_INTEGER:
                    values[key] = sqlite3_column_int64(select, 1);
                    break;
                case SQLITE_FLOAT:
                    values[key] = sqlite3_column_double(select, 1);
                    break;
                default:
                    if (const unsigned char* text = sqlite3_column_text(select, 1))
                        values[key] = std::string(reinterpret_cast<const char*>(text));
                }
            }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return values;
}

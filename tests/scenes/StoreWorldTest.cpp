// The store's world as a player walks it, through the automation protocol.
#include "DrivenProgram.h"
#include "WorkingStore.h"

#include "platform/Fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Parsing with exceptions off turns a malformed answer into a value that is not an object. That
// fails the expectation and comes back as an empty object, so a caller can still look up a field
// in it.
Json sendOk(DrivenProgram& program, const Json& command) {
    const Json answer = Json::parse(program.exchange(command.dump()), nullptr, false);
    EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
    return answer.is_object() ? answer : Json::object();
}

TEST(StoreWorld, walkingAwayFromTheStoreEndsAtTheEdgeOfTownNotInAFall) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("storekeeper-town-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    seedWorkingStore(dir / "data");
    DrivenProgram program(
        {STOREKEEPER_BINARY, "--headless", "--drive", "--data-dir", (dir / "data").string()},
        dir / "stderr.txt");
    sendOk(program, {{"cmd", "load"}, {"scene", "Store"}});
    // Backwards down the street, then each way along it.
    for (const char* key : {"s", "a", "d"}) {
        sendOk(program, {{"cmd", "key"}, {"key", key}, {"action", "down"}});
        sendOk(program, {{"cmd", "run"}, {"seconds", 15.0}});
        sendOk(program, {{"cmd", "key"}, {"key", key}, {"action", "up"}});
        const Json feet = sendOk(program, {{"cmd", "find"}, {"path", "Player"}})["position"];
        ASSERT_TRUE(feet.is_object()) << key;
        EXPECT_NEAR(feet["y"].get<double>(), 0.0, 0.1) << "holding " << key << ": still on the ground";
        EXPECT_GT(feet["z"].get<double>(), -26.0) << key;
        EXPECT_LT(std::abs(feet["x"].get<double>()), 30.0) << key;
    }
    sendOk(program, {{"cmd", "quit"}});
    EXPECT_EQ(program.wait(), 0);
    std::filesystem::remove_all(dir);
}

} // namespace

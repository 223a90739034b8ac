// Rebinding driven through the real program: Use bound to E (and then to the right mouse button)
// on the settings panel, E then uses the laptop and I no longer does; the defaults restored give
// I back.
#include "DrivenProgram.h"
#include "WorkingStore.h"

#include "platform/Fields.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RebindingDrive, useBoundToEOrAMouseButtonUsesTheLaptopWithItAndNoLongerWithIUntilTheDefaultsReturn) {
    TempDir dir;
    const std::filesystem::path data = dir.path() / "data";
    seedWorkingStore(data);
    DrivenProgram program(
        {STOREKEEPER_BINARY, "--headless", "--drive", "--scene", "Store", "--data-dir", data.string()},
        dir.path() / "errors.txt");
    auto send = [&](const Json& command) {
        const Json answer = Json::parse(program.exchange(command.dump()), nullptr, false);
        EXPECT_TRUE(answer.is_object() && answer.value("ok", false))
            << command.dump() << " -> " << answer.dump();
        return answer.is_object() ? answer : Json::object();
    };
    auto step = [&](int frames) { send({{"cmd", "step"}, {"frames", frames}}); };
    auto tap = [&](const char* key) {
        send({{"cmd", "key"}, {"key", key}, {"action", "tap"}});
        step(20);
    };
    auto laptopOpen = [&] {
        return send({{"cmd", "find"}, {"path", "LaptopCanvas/StorePanel"}}).value("activeInHierarchy", false);
    };
    auto settings = [&](const char* method, Json args = Json::array()) {
        send({{"cmd", "call"},
              {"path", "GameSettings"},
              {"component", "SettingsMenu"},
              {"method", method},
              {"args", args}});
    };
    auto savedUseKey = [&] {
        return send({{"cmd", "prefs"}, {"key", "KeyUse"}}).value("value", Json()).dump();
    };
    auto closeLaptop = [&] {
        send({{"cmd", "call"},
              {"path", "Store/Laptop"},
              {"component", "OnlineStoreManager"},
              {"method", "Close"}});
        step(20);
    };

    step(2);
    // A key, and a mouse button: each bound to Use works the laptop, and I no longer does.
    for (const char* bound : {"e", "mouse right"}) {
        SCOPED_TRACE(bound);
        settings("Listen", Json::array({"Use"}));
        EXPECT_EQ(
            send({{"cmd", "get"}, {"path", "GameSettings"}, {"component", "SettingsMenu"}})["fields"].value(
                "listeningFor", -2),
            4); // Use
        tap(bound);
        EXPECT_EQ(savedUseKey(), Json(bound).dump());

        send({{"cmd", "aim"}, {"path", "Store/Laptop"}});
        tap("i");
        EXPECT_FALSE(laptopOpen()) << "I no longer uses";
        tap(bound);
        EXPECT_TRUE(laptopOpen()) << bound << " uses the laptop";
        closeLaptop();

        settings("ResetToDefaults");
        EXPECT_EQ(savedUseKey(), "\"i\"");
        send({{"cmd", "aim"}, {"path", "Store/Laptop"}});
        tap(bound);
        EXPECT_FALSE(laptopOpen());
        tap("i");
        EXPECT_TRUE(laptopOpen());
        closeLaptop();
    }
    send({{"cmd", "quit"}});
}

} // namespace

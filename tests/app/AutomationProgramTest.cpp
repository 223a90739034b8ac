// The real program driven through its standard input and output.
#include "DrivenProgram.h"
#include "platform/automation/AutomationDriver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Json = nlohmann::json;

Json ok() {
    return Json{{"ok", true}};
}

std::filesystem::path freshDirectory(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("storekeeper-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Json parsed(const std::string& line) {
    return Json::parse(line, nullptr, false);
}

TEST(AutomationProgram, theEndOfItsInputEndsTheProgramLikeAQuit) {
    const std::filesystem::path dir = freshDirectory("eof");
    const std::filesystem::path errors = dir.string() + ".stderr";
    DrivenProgram program({STOREKEEPER_BINARY, "--headless", "--drive", "--data-dir", dir.string()}, errors);
    ASSERT_TRUE(program.started());
    EXPECT_EQ(parsed(program.exchange(R"({"cmd":"ping"})")), ok()) << fileText(errors);
    EXPECT_EQ(parsed(program.exchange("{\"cmd\":")).value("ok", true), false);
    program.closeInput();
    EXPECT_EQ(program.rest(), "");
    EXPECT_EQ(program.wait(), 0) << fileText(errors);
    std::filesystem::remove_all(dir);
    std::filesystem::remove(errors);
}

// A stop request is a quit: the money changed in a frame not yet committed is saved, also when
// the request comes in the middle of a long step; and a line too long to keep is answered with an
// error without ending the session.
TEST(AutomationProgram, aStopSignalQuitsLikeAQuitAndAnOverlongLineIsRefused) {
    const std::filesystem::path dir = freshDirectory("sigterm");
    const std::filesystem::path errors = dir.string() + ".stderr";
    {
        DrivenProgram program(
            {STOREKEEPER_BINARY, "--headless", "--drive", "--scene", "Store", "--data-dir", dir.string()},
            errors);
        ASSERT_TRUE(program.started());
        const std::string tooLong =
            R"({"cmd":"ping","pad":")" + std::string(AutomationDriver::kMaxLineBytes, 'x') + "\"}";
        EXPECT_EQ(parsed(program.exchange(tooLong)).value("ok", true), false) << fileText(errors);
        const Json credit = parsed(program.exchange(
            R"({"cmd":"call","path":"Money","component":"ManageCoins","method":"Addcoins","args":[5]})"));
        EXPECT_EQ(credit.value("ok", false), true) << credit.dump() << fileText(errors);
        ASSERT_TRUE(program.send(R"({"cmd":"step","frames":1000000})"));
        ::usleep(200 * 1000);
        ::kill(program.pid(), SIGTERM);
        EXPECT_EQ(program.wait(), 0) << fileText(errors);
    }
    DrivenProgram again(
        {STOREKEEPER_BINARY, "--headless", "--drive", "--scene", "Store", "--data-dir", dir.string()},
        errors);
    EXPECT_EQ(parsed(again.exchange(R"({"cmd":"prefs","key":"Coins"})"))["value"], 1305.0)
        << fileText(errors);
    std::filesystem::remove_all(dir);
    std::filesystem::remove(errors);
}

TEST(AutomationProgram, aNewUserDrivesTheProgramThroughItsStandardInputAndOutput) {
    const std::filesystem::path dir = freshDirectory("drive");
    const std::filesystem::path errors = dir.string() + ".stderr";
    DrivenProgram program({STOREKEEPER_BINARY, "--headless", "--drive", "--data-dir", dir.string()}, errors);
    ASSERT_TRUE(program.started());
    auto ask = [&](const Json& command) { return parsed(program.exchange(command.dump())); };
    auto expectError = [&](const std::string& line) {
        const Json answer = parsed(program.exchange(line));
        EXPECT_EQ(answer.value("ok", true), false) << line << "\n" << fileText(errors);
        EXPECT_TRUE(answer.contains("error") && answer["error"].is_string()) << line;
    };

    EXPECT_EQ(parsed(program.exchange(R"({"cmd":"ping"})")), ok()) << fileText(errors);
    EXPECT_EQ(parsed(program.exchange(R"({"cmd":"load","scene":"Showcase"})")), ok()) << fileText(errors);
    expectError("hello?");

    // The showcase's camera: find it, read its fields, change one.
    const Json cameras = parsed(program.exchange(R"({"cmd":"query","component":"Camera"})"));
    ASSERT_EQ(cameras.value("ok", false), true) << cameras.dump();
    ASSERT_FALSE(cameras["paths"].empty()) << "the showcase has a camera";
    const std::string cameraPath = cameras["paths"][0];
    const Json before = ask({{"cmd", "get"}, {"path", cameraPath}, {"component", "Camera"}});
    ASSERT_EQ(before.value("ok", false), true) << before.dump();
    ASSERT_TRUE(before["fields"]["fieldOfView"].is_number());
    EXPECT_EQ(ask({{"cmd", "set"},
                   {"path", cameraPath},
                   {"component", "Camera"},
                   {"fields", {{"fieldOfView", 75}}}}),
              ok());
    EXPECT_EQ(ask({{"cmd", "get"}, {"path", cameraPath}, {"component", "Camera"}})["fields"]["fieldOfView"],
              75.0);
    expectError(R"({"cmd":"get","path":"No/Such/Object","component":"Camera"})");

    // The showcase's button counts its clicks in its caption.
    const Json buttons = parsed(program.exchange(R"({"cmd":"query","component":"Button"})"));
    ASSERT_EQ(buttons.value("ok", false), true) << buttons.dump();
    ASSERT_FALSE(buttons["paths"].empty()) << "the showcase has a button";
    const std::string buttonPath = buttons["paths"][0];
    const Json captionBefore = ask({{"cmd", "text"}, {"path", buttonPath + "/Text"}});
    ASSERT_EQ(captionBefore.value("ok", false), true) << captionBefore.dump();
    EXPECT_EQ(ask({{"cmd", "click"}, {"path", buttonPath}}), ok());
    const Json captionAfter = ask({{"cmd", "text"}, {"path", buttonPath + "/Text"}});
    EXPECT_NE(captionAfter["text"], captionBefore["text"]) << "the click reached the button";

    const Json events = parsed(program.exchange(R"({"cmd":"events"})"));
    ASSERT_EQ(events.value("ok", false), true) << events.dump();
    // Nothing in the showcase records an analytics event yet, so this shows the shape only; the
    // in-process test above checks recorded events.
    EXPECT_TRUE(events["events"].is_array()) << events.dump();
    expectError(R"({"cmd":"step","frames":"many"})");

    EXPECT_EQ(parsed(program.exchange(R"({"cmd":"prefs","key":"NeverWritten"})")),
              Json::parse(R"({"ok":true,"exists":false,"type":null,"value":null})"));

    EXPECT_EQ(parsed(program.exchange(R"({"cmd":"quit"})")), ok());
    EXPECT_EQ(program.rest(), "") << "nothing but answers on standard output";
    EXPECT_EQ(program.wait(), 0) << fileText(errors);
    std::filesystem::remove_all(dir);
    std::filesystem::remove(errors);
}

} // namespace

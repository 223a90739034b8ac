// `aim` driven through the real program: a TV bought, carried and placed from where `aim` stands
// the player at its default distance, then its shelf's price tag aimed at. The same lines give the
// same poses and the same focus headless and in a window on a virtual display.
#include "DrivenProgram.h"
#include "WorkingStore.h"

#include "platform/Fields.h"
#include "scenes/store/StorePaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::string xvfbRun() {
    std::string path;
    if (FILE* p = ::popen("command -v xvfb-run 2>/dev/null", "r")) {
        char line[512];
        if (std::fgets(line, sizeof line, p)) path = line;
        ::pclose(p);
    }
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
        path.pop_back();
    return path;
}

struct Play {
    std::vector<std::string> trail; // every answer that tells where the player is and what it sees
    Json tagFocus;                  // what the player focuses a few frames after aiming at the tag
    Json carried;                   // the carried box after the pick-up
    double feetHeight = -1.0;       // after standing before the tag for a while
    int exitStatus = -1;
};

Play playTheTvOntoItsShelf(bool windowed, const std::filesystem::path& dir) {
    std::vector<std::string> args;
    if (windowed)
        args = {"/usr/bin/env",
                "ASAN_OPTIONS=detect_leaks=0",
                xvfbRun(),
                "-a",
                "-s",
                "-screen 0 640x360x24",
                STOREKEEPER_BINARY,
                "--width",
                "640",
                "--height",
                "360"};
    else
        args = {STOREKEEPER_BINARY, "--headless"};
    for (const char* a : {"--drive", "--scene", "Store"})
        args.push_back(a);
    const std::filesystem::path data = dir / (windowed ? "window" : "headless");
    seedWorkingStore(data);
    args.push_back("--data-dir");
    args.push_back(data.string());
    DrivenProgram program(args, dir / (windowed ? "window.txt" : "headless.txt"));
    Play play;
    auto send = [&](const Json& command) {
        const Json answer = Json::parse(program.exchange(command.dump()), nullptr, false);
        EXPECT_TRUE(answer.is_object() && answer.value("ok", false))
            << (windowed ? "window: " : "headless: ") << command.dump() << " -> " << answer.dump();
        return answer.is_object() ? answer : Json::object();
    };
    auto note = [&](const char* what, const Json& answer) {
        play.trail.push_back(what + (" " + answer.dump()));
    };
    auto pose = [&](const char* what) {
        note(what, send({{"cmd", "find"}, {"path", "Player"}})["position"]);
        note(what, send({{"cmd", "find"}, {"path", "Player/PlayerCamera"}})["rotation"]);
        note(what, send({{"cmd", "get"},
                         {"path", "Player"},
                         {"component", "Interactor"}})["fields"]["collectedItem"]);
    };
    auto step = [&](int frames) { send({{"cmd", "step"}, {"frames", frames}}); };
    auto aim = [&](const std::string& path) {
        note(path.c_str(), send({{"cmd", "aim"}, {"path", path}})["focus"]);
    };
    auto interact = [&] { send({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}}); };
    auto call = [&](const std::string& path, const char* component, const char* method) {
        send({{"cmd", "call"}, {"path", path}, {"component", component}, {"method", method}});
    };

    send({{"cmd", "set"},
          {"path", storepath::kDelivery},
          {"component", "ManageDelivery"},
          {"fields", {{"deliveryTime", 1.0}}}});
    step(2);
    aim(storepath::kLaptop);
    interact();
    step(20);
    call("LaptopCanvas/StorePanel/Goods/ElectronicsList/Viewport/Content/Smart TV Row", "Product",
         "AddToCartButton");
    call(storepath::kLaptop, "OnlineStoreManager", "Buy");
    call(storepath::kLaptop, "OnlineStoreManager", "Close");
    step(120);
    const Json dropOff = send({{"cmd", "find"}, {"path", storepath::kDropOff}});
    EXPECT_EQ(dropOff.value("children", Json::array()).size(), 1u) << "the TV box was delivered";
    if (dropOff.value("children", Json::array()).size() == 1) {
        aim("Outside/Delivery/DropOff/" + dropOff["children"][0].get<std::string>());
        interact();
        step(20);
        pose("after the pick-up");
        play.carried = send(
            {{"cmd", "get"}, {"path", "Player"}, {"component", "Interactor"}})["fields"]["collectedItem"];
    }
    aim("Store/LeftWall/TvShelf");
    interact();
    step(120);
    pose("after placing");
    aim("Store/LeftWall/TvShelf/PriceTag");
    for (int frames : {1, 1, 3, 30}) {
        step(frames);
        pose("before the tag");
    }
    play.tagFocus = send({{"cmd", "aim"}, {"path", "Store/LeftWall/TvShelf/PriceTag"}})["focus"];
    play.feetHeight = send({{"cmd", "find"}, {"path", "Player"}})["position"].value("y", -1.0);
    send({{"cmd", "quit"}});
    play.exitStatus = program.wait();
    return play;
}

TEST(StoreAim, aTvPlacedFromTheDefaultApproachLeavesItsPriceTagInViewHeadlessAndInAWindow) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("storekeeper-aim-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    const Play headless = playTheTvOntoItsShelf(false, dir);
    EXPECT_EQ(headless.exitStatus, 0);
    // A box on the floor is picked up from the default distance (the body used to be stood inside
    // it, and the physics threw it away), the TV goes onto the shelf, and the tag is what the
    // player then looks at, standing on the floor rather than on top of the shelf.
    EXPECT_EQ(headless.carried, Json("Player/PlayerCamera/PickUpPoint/Smart TV Box"));
    EXPECT_EQ(headless.tagFocus, Json("Store/LeftWall/TvShelf/PriceTag"));
    EXPECT_NEAR(headless.feetHeight, 0.0, 0.1);

    if (xvfbRun().empty()) GTEST_SKIP() << "xvfb-run is not installed: the window half is skipped";
    const Play window = playTheTvOntoItsShelf(true, dir);
    EXPECT_EQ(window.exitStatus, 0);
    ASSERT_EQ(window.trail.size(), headless.trail.size());
    for (size_t i = 0; i < headless.trail.size(); ++i)
        EXPECT_EQ(window.trail[i], headless.trail[i]) << "answer " << i;
    EXPECT_EQ(window.tagFocus, headless.tagFocus);
    std::filesystem::remove_all(dir);
}

} // namespace

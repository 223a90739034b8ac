#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/automation/ObjectBrowser.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualControls.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The protocol carries a mood as its number: Calm is answered as 0, and setting 1 gives Busy.
enum class Mood { Calm, Busy };

// Stands for a nested record: get answers it as an object with its two members, while set refuses
// to write it.
struct Shelf {
    std::string label = "A";
    int slots = 4;
    FIELDS(Shelf, label, slots)
};

// A component with one field of every kind the protocol handles, and two bindable methods.
class Probe : public Component {
public:
    int count = 3;
    float speed = 1.5f;
    bool open = false;
    std::string title = "probe";
    // A narrow type, so that a whole number can be valid JSON and still not fit: 300 and 1000 are
    // refused, -5 is stored.
    int8_t small = 0;
    Mood mood = Mood::Calm;
    // Answered as the path of the object, or null when unset. It can be read through the protocol
    // but not set, not even to null.
    Ref<GameObject> target;
    std::vector<int> list{1, 2};
    Shelf shelf;

    // Adding count to the sum shows that the call reached this very instance with its state: 2 + 5
    // with the initial count of 3 answers 10.
    int Add(int a, int b) { return a + b + count; }
    void Open() { open = true; }

    FIELDS(Probe, count, speed, open, title, small, mood, target, list, shelf)
    BINDABLE(Probe, Add, Open)
};

// A variant of the probe, as the game's box variants extend their box.
class ProbeVariant : public Probe {
public:
    bool extra = true;
    // Names the base type, so the variant lists the fields of Probe as well as its own, and a
    // search for Probe finds it.
    FIELDS_DERIVED(ProbeVariant, Probe, extra)
};

// Writes down, per frame, what the input and the on-screen controls read.
class InputJournal : public Component {
public:
    std::vector<std::string> frames;
    FIELDS(InputJournal)

protected:
    // Adds one string per frame, empty when nothing happened. The order of the checks fixes the
    // order of the words and each word ends in a space, so the expected strings in the tests must
    // follow both.
    void update() override {
        const Input& input = world().system<Input>();
        const VirtualControls& controls = world().system<VirtualControls>();
        std::string f;
        if (input.getKeyDown(Key::E)) f += "keyDown ";
        if (input.getKey(Key::E)) f += "keyHeld ";
        if (input.getKeyUp(Key::E)) f += "keyUp ";
        if (input.pointerPressed()) f += "pointerDown ";
        if (input.pointerReleased()) f += "pointerUp ";
        if (controls.getButtonDown("Interact")) f += "buttonDown ";
        if (controls.getButtonUp("Interact")) f += "buttonUp ";
        frames.push_back(f);
    }
};

// Counts its first frames.
class FrameCounter : public Component {
public:
    // Both counts are fields, so a test can read them through the get command and see how many
    // frames an object has lived.
    int starts = 0, updates = 0;
    FIELDS(FrameCounter, starts, updates)

protected:
    void start() override { ++starts; }
    void update() override { ++updates; }
};

// Counts the application callbacks.
class AppCallbacks : public Component {
public:
    std::vector<std::string> calls;
    FIELDS(AppCallbacks)

protected:
    // Pause and resume arrive through one callback and are told apart by its argument; the list
    // keeps the order in which the callbacks ran.
    void onApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void onApplicationQuit() override { calls.push_back("quit"); }
};

class AutomationTest : public ::testing::Test {
protected:
    World world{World::Config{1.0f / 60.0f, 1}};
    // Built on the world above, so it has to stay declared after it. It is given no hooks, so aim
    // finds nothing to report as focus; tests that need hooks make a second driver on the same
    // world.
    AutomationDriver driver{world};

    // Sends one line and checks what holds for every answer: no line break inside, and valid JSON.
    // Parsing runs with exceptions off, so a bad answer fails the test with its text instead of
    // throwing.
    Json send(std::string_view line) {
        const std::string answer = driver.handleLine(line);
        EXPECT_EQ(answer.find('\n'), std::string::npos) << answer;
        Json parsed = Json::parse(answer, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << answer;
        return parsed;
    }
    Json sendJson(const Json& command) { return send(command.dump()); }

    // A small scene: Store/Shelf (with a Probe), Store/Hidden (inactive, with a Probe), Street.
    Probe& buildScene() {
        GameObject& store = world.createObject("Store");
        GameObject& shelf = world.createObject("Shelf", &store.transform());
        shelf.transform().setLocalPosition(Vec3(1, 2, 3));
        shelf.setTag("Stock");
        shelf.setLayer(Layers::kUI);
        Probe& probe = shelf.addComponent<Probe>();
        probe.target = Ref<GameObject>(store);
        GameObject& hidden = world.createObject("Hidden", &store.transform());
        // This probe's target stays unset, which gives the get test a null reference to read. The
        // component is added before the object is switched off.
        hidden.addComponent<Probe>();
        hidden.setActive(false);
        world.createObject("Street");
        return probe;
    }
};

Json ok() {
    return Json{{"ok", true}};
}

TEST_F(AutomationTest, malformedCommandsAreAnsweredWithAnErrorAndTheDriverGoesOn) {
    buildScene();
    struct Case {
        const char* line;
        const char* error; // a part of the expected error text
    };
    const Case cases[] = {
        {"this is not json", "not a JSON line"},
        {"", "not a JSON line"},
        {"[1, 2]", "must be a JSON object"},
        {"{}", "missing string member 'cmd'"},
        {R"({"cmd": 5})", "missing string member 'cmd'"},
        {R"({"cmd": "dance"})", "unknown cmd 'dance'"},
        {R"({"cmd": "load"})", "missing argument 'scene'"},
        {R"({"cmd": "step"})", "missing argument 'frames'"},
        {R"({"cmd": "step", "frames": -1})", "'frames' must be a whole number"},
        {R"({"cmd": "step", "frames": 1.5})", "'frames' must be a whole number"},
        {R"({"cmd": "step", "frames": "2"})", "'frames' must be a number"},
        {R"({"cmd": "step", "frames": 1e12})", "'frames' must be a whole number"},
        {R"({"cmd": "run", "seconds": -1})", "'seconds' must be from 0"},
        {R"({"cmd": "find"})", "missing argument 'path'"},
        {R"({"cmd": "find", "path": ""})", "'path' must be a non-empty string"},
        {R"({"cmd": "find", "path": "Store/Nowhere"})", "no object at path 'Store/Nowhere'"},
        {R"({"cmd": "query"})", "missing argument 'component'"},
        {R"({"cmd": "get", "path": "Store/Shelf"})", "missing argument 'component'"},
        {R"({"cmd": "get", "path": "Store/Shelf", "component": "Camera"})",
         "no component 'Camera' on 'Store/Shelf'"},
        {R"({"cmd": "set", "path": "Store/Shelf", "component": "Probe"})",
         "'fields' must be a non-empty object"},
        {R"({"cmd": "set", "path": "Store/Shelf", "component": "Probe", "fields": {"nope": 1}})",
         "no field 'nope' on Probe"},
        {R"({"cmd": "set", "path": "Store/Shelf", "component": "Probe", "fields": {"count": "7"}})",
         "field 'count' takes a integer, not string"},
        {R"({"cmd": "set", "path": "Store/Shelf", "component": "Probe", "fields": {"count": 7.5}})",
         "field 'count' takes a whole number"},
        {R"({"cmd": "set", "path": "Store/Shelf", "component": "Probe", "fields": {"open": 1}})",
         "field 'open' takes a bool, not number"},
        {R"({"cmd": "set", "path": "Store/Shelf", "component": "Probe", "fields": {"target": null}})",
         "field 'target' is a reference"},
        {R"({"cmd": "set", "path": "Store/Shelf", "component": "Probe", "fields": {"list": [3]}})",
         "field 'list' is a list"},
        {R"({"cmd": "set", "path": "Store/Shelf", "component": "Probe", "fields": {"shelf": {}}})",
         "field 'shelf' is a record"},
        {R"({"cmd": "set", "path": "Store/Shelf", "component": "Probe", "fields": {"small": 300}})",
         "field 'small' cannot hold 300"},
        {R"({"cmd": "set", "path": "Store/Shelf", "component": "Probe", "fields": {"count": 1e300}})",
         "field 'count' takes a whole number"},
        {R"({"cmd": "set", "path": "Store/Shelf", "component": "Probe", "fields": {"speed": 1e300}})",
         "field 'speed' cannot hold"},
        {R"({"cmd": "call", "path": "Store/Shelf", "component": "Probe"})", "missing argument 'method'"},
        {R"({"cmd": "call", "path": "Store/Shelf", "component": "Probe", "method": "Explode"})",
         "no bindable method 'Explode' on Probe"},
        {R"({"cmd": "call", "path": "Store/Shelf", "component": "Probe", "method": "Add", "args": 1})",
         "'args' must be an array"},
        {R"({"cmd": "call", "path": "Store/Shelf", "component": "Probe", "method": "Add", "args": [1]})",
         "expected 2 argument(s)"},
        {R"({"cmd": "call", "path": "Store/Shelf", "component": "Probe", "method": "Add", "args": [1, "x"]})",
         "argument of the wrong type"},
        {R"({"cmd": "call", "path": "Store/Shelf", "component": "Probe", "method": "Add", "args": [1, 1e300]})",
         "argument of the wrong type"},
        {R"({"cmd": "button", "action": "press"})", "missing argument 'name'"},
        {R"({"cmd": "button", "name": "Interact", "action": "smash"})",
         "'action' must be one of press release tap"},
        {R"({"cmd": "key", "key": "hyper", "action": "down"})", "unknown key 'hyper'"},
        {R"({"cmd": "key", "key": "e"})", "missing argument 'action'"},
        {R"({"cmd": "pointer", "y": 3, "action": "tap"})", "missing argument 'x'"},
        {R"({"cmd": "pointer", "x": 1e39, "y": 3, "action": "tap"})", "'x' must be a number"},
        {R"({"cmd": "pointer", "x": 1, "y": 3, "action": "hover"})",
         "'action' must be one of down up tap move"},
        {R"({"cmd": "click", "path": "Store/Nowhere"})", "no object at path"},
        {R"({"cmd": "aim", "path": "Store/Nowhere"})", "no object at path"},
        {R"({"cmd": "text", "path": "Store/Shelf"})", "no Label on 'Store/Shelf'"},
        {R"({"cmd": "prefs"})", "missing argument 'key'"},
        {R"({"cmd": "screenshot", "file": "shot.png"})", "needs a window"},
        {R"({"cmd": "screenshot"})", "missing argument 'file'"},
    };
    for (const Case& c : cases) {
        const Json answer = send(c.line);
        EXPECT_EQ(answer.size(), 2u) << c.line;
        EXPECT_EQ(answer.value("ok", true), false) << c.line;
        EXPECT_NE(answer.value("error", std::string()).find(c.error), std::string::npos)
            << c.line << " -> " << answer.dump();
    }
    EXPECT_EQ(send(R"({"cmd":"ping"})"), ok());
    EXPECT_EQ(world.time().frameCount, 0) << "no refused command ran a frame";
}

TEST_F(AutomationTest, aRefusedCommandIsLoggedOnOneLine) {
    // Empties the log first, so the single line counted below can come only from the refused
    // command.
    Log::take();
    // Inside the raw string the \n is a JSON escape, so the driver sees a real line break in the
    // command name. The log must turn it into a space, or the rest would look like a separate
    // error line.
    send(R"({"cmd":"fake\n[error] injected"})");
    const std::vector<LogLine> lines = Log::take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_EQ(lines[0].text, "Automation: unknown cmd 'fake [error] injected'");
}

TEST_F(AutomationTest, aRefusedSetChangesNoField) {
    Probe& probe = buildScene();
    // count and title are valid, but 1000 does not fit the int8_t field. One bad value refuses the
    // whole command, so all values have to be checked before the first is written.
    const Json answer = sendJson(Json{{"cmd", "set"},
                                      {"path", "Store/Shelf"},
                                      {"component", "Probe"},
                                      {"fields", {{"count", 9}, {"title", "new"}, {"small", 1000}}}});
    EXPECT_EQ(answer["ok"], false);
    EXPECT_EQ(probe.count, 3);
    EXPECT_EQ(probe.title, "probe");
    EXPECT_EQ(probe.small, 0);
}

TEST_F(AutomationTest, pingAndTheCommandTableAnswer) {
    EXPECT_EQ(send(R"({"cmd":"ping"})"), ok());
    EXPECT_EQ(send("{\"cmd\":\"ping\"}\r"), ok()) << "a line from a CRLF client";
    EXPECT_EQ(AutomationDriver::commandNames(),
              (std::vector<std::string>{
                  "ping",   "load", "step",  "run",    "time", "find",       "query",      "inspect", "get",
                  "set",    "call", "click", "button", "key",  "pointer",    "aim",        "text",    "prefs",
                  "events", "log",  "pause", "resume", "quit", "screenshot", "screenpoint"}));
}

TEST_F(AutomationTest, stepAndRunAdvanceFixedFramesAndTimeReportsTheClock) {
    EXPECT_EQ(send(R"({"cmd":"step","frames":3})"), ok());
    EXPECT_EQ(world.time().frameCount, 3);
    // Zero frames is a valid request that does nothing, unlike -1, which the table of malformed
    // commands expects to be refused.
    EXPECT_EQ(send(R"({"cmd":"step","frames":0})"), ok());
    EXPECT_EQ(world.time().frameCount, 3);
    world.time().timeScale = 0.5f;
    EXPECT_EQ(send(R"({"cmd":"run","seconds":0.5})"), ok());
    EXPECT_EQ(world.time().frameCount, 33) << "0.5 s of unscaled time is 30 frames of 1/60 s";

    const Json t = send(R"({"cmd":"time"})");
    EXPECT_EQ(t["ok"], true);
    EXPECT_EQ(t["frame"], 33);
    EXPECT_NEAR(t["unscaledTime"].get<double>(), 33.0 / 60.0, 1e-6);
    // The first three frames ran at full speed and give 0.05 s; the 30 frames of the run last 0.5
    // s but count half at a time scale of 0.5, which adds 0.25 s.
    EXPECT_NEAR(t["time"].get<double>(), 3.0 / 60.0 + 0.25, 1e-6);
    EXPECT_EQ(t["timeScale"], 0.5);
}

TEST_F(AutomationTest, everyFrameItRunsPassesThroughTheFrameHooks) {
    std::vector<std::string> calls;
    AutomationDriver::Hooks hooks;
    hooks.beforeFrame = [&] { calls.push_back("before " + std::to_string(world.time().frameCount)); };
    hooks.afterFrame = [&] { calls.push_back("after " + std::to_string(world.time().frameCount)); };
    AutomationDriver windowed(world, hooks);
    windowed.handleLine(R"({"cmd":"step","frames":2})");
    // 0.01 s is shorter than one frame of 1/60 s, yet it runs a whole frame: a run rounds up and
    // does not end with nothing done.
    windowed.handleLine(R"({"cmd":"run","seconds":0.01})");
    // The hook before a frame sees the old frame count and the hook after it the new one, so each
    // pair encloses exactly one frame, under run as well as under step.
    EXPECT_EQ(calls, (std::vector<std::string>{"before 0", "after 1", "before 1", "after 2", "before 2",
                                               "after 3"}));
}

TEST_F(AutomationTest, aWorldOnTheRealClockIsDrivenOnTheDefaultFixedFrameTime) {
    // Made without a config, so it has no fixed frame time of its own; constructing the driver is
    // enough to give it one, before any command is sent.
    World realClock;
    AutomationDriver onRealClock(realClock);
    EXPECT_FLOAT_EQ(realClock.time().fixedFrameTime, 1.0f / 60.0f);
}

TEST_F(AutomationTest, loadAnswersOnceTheSceneIsBuiltAndHasRunItsFirstFrame) {
    SceneManager& scenes = world.system<SceneManager>();
    // The counter is created by the scene's own builder, so one start and one update show that
    // load ran a full frame on the new scene before it answered.
    scenes.addScene("Room", 0, [](World& w) { w.createObject("Room").addComponent<FrameCounter>(); });
    EXPECT_EQ(send(R"({"cmd":"load","scene":"Room"})"), ok());
    EXPECT_EQ(send(R"({"cmd":"get","path":"Room","component":"FrameCounter"})")["fields"],
              Json::parse(R"({"starts":1,"updates":1})"));
    // An unknown name is refused with an answer like other bad arguments, and the message quotes
    // the name.
    EXPECT_EQ(send(R"({"cmd":"load","scene":"Attic"})"),
              Json::parse(R"({"ok":false,"error":"unknown scene 'Attic'"})"));
}

TEST_F(AutomationTest, prefsAnswersWhetherAKeyExistsItsTypeAndItsValue) {
    Prefs& prefs = world.system<Prefs>();
    // Zero and the empty string are stored on purpose: a key that holds them exists and has a
    // type, while a key never written answers false with null for both type and value.
    prefs.setInt("Coins", 0);
    prefs.setFloat("Money", 12.5f);
    prefs.setString("Shelves", "");
    const struct {
        const char* key;
        const char* answer;
    } cases[] = {
        {"Coins", R"({"ok":true,"exists":true,"type":"int","value":0})"},
        {"Money", R"({"ok":true,"exists":true,"type":"float","value":12.5})"},
        {"Shelves", R"({"ok":true,"exists":true,"type":"string","value":""})"},
        {"Never", R"({"ok":true,"exists":false,"type":null,"value":null})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sendJson(Json{{"cmd", "prefs"}, {"key", c.key}}), Json::parse(c.answer)) << c.key;
}

TEST_F(AutomationTest, findDescribesAnObject) {
    buildScene();
    const Json answer = send(R"({"cmd":"find","path":"Store/Shelf"})");
    // Store stands at the origin, so the local position given to the shelf is also its position in
    // the world. Parsing the expected text makes the comparison independent of the order of
    // members.
    EXPECT_EQ(answer, Json::parse(R"({"ok":true,"active":true,"activeInHierarchy":true,
        "position":{"x":1.0,"y":2.0,"z":3.0},"rotation":{"x":0.0,"y":0.0,"z":0.0},"layer":"UI","tag":"Stock",
        "components":["Transform","Probe"],"children":[]})"));
    const Json hidden = send(R"({"cmd":"find","path":"Store/Hidden"})");
    EXPECT_EQ(hidden["active"], false);
    EXPECT_EQ(hidden["activeInHierarchy"], false);
    EXPECT_EQ(send(R"({"cmd":"find","path":"Store"})")["children"], Json::parse(R"(["Shelf","Hidden"])"));
}

TEST_F(AutomationTest, queryListsEveryCarrierActiveOrNotInSceneOrder) {
    buildScene();
    world.createObject("Later").addComponent<Probe>();
    // The paths come parent by parent, in the order of creation, and the inactive Hidden object is
    // listed too, so a script can find things that are switched off.
    EXPECT_EQ(send(R"({"cmd":"query","component":"Probe"})")["paths"],
              Json::parse(R"(["Store/Shelf","Store/Hidden","Later"])"));
    // A component name that nothing carries is not an error here: the list is just empty. The get
    // command, in contrast, refuses such a name.
    EXPECT_EQ(send(R"({"cmd":"query","component":"Nothing"})"), Json::parse(R"({"ok":true,"paths":[]})"));
}

TEST_F(AutomationTest, queryAndGetFindAVariantByTheTypeItExtends) {
    buildScene();
    world.createObject("Variant").addComponent<ProbeVariant>();
    const Json paths = sendJson({{"cmd", "query"}, {"component", "Probe"}});
    EXPECT_EQ(paths["paths"], Json({"Store/Shelf", "Store/Hidden", "Variant"}));
    const Json got = sendJson({{"cmd", "get"}, {"path", "Variant"}, {"component", "Probe"}});
    ASSERT_TRUE(got.value("ok", false)) << got.dump();
    EXPECT_EQ(got["fields"]["extra"], true); // the component as it is, with its own fields
    EXPECT_EQ(sendJson({{"cmd", "query"}, {"component", "ProbeVariant"}})["paths"], Json({"Variant"}));
    // The relation goes one way: a variant is found under the name of its base, but a plain Probe
    // does not answer to the variant's name.
    EXPECT_FALSE(
        sendJson({{"cmd", "get"}, {"path", "Store/Shelf"}, {"component", "ProbeVariant"}}).value("ok", true));
}

// Objects cloned from one template share a name: "Name#k" is the k-th of them, and query answers
// each by such a path; a name that itself holds '#' is still found as written.
TEST_F(AutomationTest, namesakesAreAddressedByTheirPlaceAmongThemselves) {
    buildScene();
    GameObject& pile = world.createObject("Pile");
    for (float x : {1.0f, 2.0f, 3.0f}) {
        GameObject& box = world.createObject("Box", &pile.transform());
        box.transform().setPosition({x, 0, 0});
        box.addComponent<Probe>();
    }
    world.createObject("Odd#2", &pile.transform());
    world.createObject("Pile"); // a second root of that name
    EXPECT_EQ(sendJson({{"cmd", "query"}, {"component", "Probe"}})["paths"],
              Json({"Store/Shelf", "Store/Hidden", "Pile/Box", "Pile/Box#2", "Pile/Box#3"}));
    const struct {
        const char* path;
        bool found;
        double x;
    } cases[] = {{"Pile/Box", true, 1.0},     {"Pile/Box#1", true, 1.0}, {"Pile/Box#3", true, 3.0},
                 {"Pile#1/Box#2", true, 2.0}, {"Pile/Box#4", false, 0},  {"Pile/Box#0", false, 0},
                 {"Pile/Box#x", false, 0},    {"Pile/Odd#2", true, 0.0}, {"Pile#2/Box", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Json answer = sendJson({{"cmd", "find"}, {"path", c.path}});
        ASSERT_EQ(answer.value("ok", false), c.found) << answer.dump();
        if (c.found) {
            EXPECT_EQ(answer["position"]["x"], c.x);
        }
    }
}

TEST_F(AutomationTest, inspectOpensTheInspectorOnAnAddressedObject) {
    GameObject& pile = world.createObject("Pile");
    world.createObject("Box", &pile.transform());
    GameObject& second = world.createObject("Box", &pile.transform());
    const Json answer = sendJson({{"cmd", "inspect"}, {"path", "Pile/Box#2"}});
    EXPECT_EQ(answer["address"], "Pile/Box#2") << answer.dump();
    const ObjectBrowser& inspector = world.system<ObjectBrowser>();
    EXPECT_TRUE(inspector.visible());
    EXPECT_EQ(inspector.selectedObject(), &second);
    EXPECT_FALSE(sendJson({{"cmd", "inspect"}, {"path", "Pile/Box#3"}}).value("ok", true));
    EXPECT_EQ(inspector.selectedObject(), &second) << "an unknown address changes nothing";
}

// Hostile lines: too deep to parse safely, or too long to keep, are refused and the driver goes on.
TEST_F(AutomationTest, deepNestingAndOverlongLinesAreRefused) {
    buildScene();
    // The brackets are balanced and sit in the args member of an otherwise proper call, so the
    // depth is the reason for the refusal. It has to be noticed before a recursive parse could run
    // out of stack.
    const std::string deep =
        R"({"cmd":"call","path":"Store/Shelf","component":"Probe","method":"Add","args":)" +
        std::string(90000, '[') + std::string(90000, ']') + "}";
    const Json refused = send(deep);
    EXPECT_FALSE(refused.value("ok", true));
    EXPECT_NE(refused.value("error", "").find("nested deeper"), std::string::npos) << refused.dump();
    // Counting brackets without regard to quotes would refuse this line, so the check has to know
    // where strings begin and end.
    const std::string inString = R"({"cmd":"ping","note":")" + std::string(200, '[') + R"("})";
    EXPECT_EQ(send(inString), ok()); // brackets inside a string are text, not nesting
    // One byte over the limit is enough, and the refusal names the length even though the line
    // holds nothing but spaces.
    const Json tooLong = send(std::string(AutomationDriver::kMaxLineBytes + 1, ' '));
    EXPECT_NE(tooLong.value("error", "").find("line longer than"), std::string::npos) << tooLong.dump();
    EXPECT_EQ(send(R"({"cmd":"ping"})"), ok());
}

// Each limit of the reader at its boundary: the longest and the deepest line it takes are carried
// out, one byte or one level more is refused.
TEST_F(AutomationTest, theLineLengthAndNestingLimitsHoldAtTheirBoundary) {
    buildScene();
    const std::string ping = R"({"cmd":"ping","pad":)";
    auto nested = [&](int levels) { // the command object is the first level
        return ping + std::string(size_t(levels - 1), '[') + std::string(size_t(levels - 1), ']') + "}";
    };
    auto padded = [&](size_t bytes) {
        const std::string body = R"({"cmd":"ping"})";
        return body + std::string(bytes - body.size(), ' ');
    };
    struct Case {
        const char* name;
        std::string line;
        const char* refusal; // empty: carried out
    };
    const Case cases[] = {
        {"deepest taken", nested(AutomationDriver::kMaxNesting), ""},
        {"one level deeper", nested(AutomationDriver::kMaxNesting + 1), "nested deeper than 64 levels"},
        {"longest taken", padded(AutomationDriver::kMaxLineBytes), ""},
        {"one byte longer", padded(AutomationDriver::kMaxLineBytes + 1), "line longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json answer = send(c.line);
        if (*c.refusal) {
            EXPECT_FALSE(answer.value("ok", true));
            EXPECT_NE(answer.value("error", "").find(c.refusal), std::string::npos) << answer.dump();
        } else {
            EXPECT_EQ(answer, ok());
        }
        EXPECT_EQ(send(R"({"cmd":"ping"})"), ok()) << "the reader goes on";
    }
}

TEST_F(AutomationTest, getListsTheFieldsAsJson) {
    buildScene();
    // The expected answer has one entry for each kind of field: the enum comes as its number, the
    // reference as a path, and the list and the record as nested JSON, although those last three
    // cannot be set.
    const Json answer = send(R"({"cmd":"get","path":"Store/Shelf","component":"Probe"})");
    EXPECT_EQ(answer, Json::parse(R"({"ok":true,"fields":{"count":3,"speed":1.5,"open":false,"title":"probe",
        "small":0,"mood":0,"target":"Store","list":[1,2],"shelf":{"label":"A","slots":4}}})"));
    EXPECT_EQ(send(R"({"cmd":"get","path":"Store/Hidden","component":"Probe"})")["fields"]["target"],
              nullptr);
}

TEST_F(AutomationTest, anAnswerStaysOneValidLineWhateverAStringHolds) {
    Probe& probe = buildScene();
    // \xC3 opens a two-byte UTF-8 character, but a space follows it, so the title is not valid
    // UTF-8. The driver has to replace the broken byte when it writes the answer, and escape the
    // line break, or the client would get no valid line.
    probe.title = "two\nlines and broken \xC3 UTF-8";
    const Json answer = send(R"({"cmd":"get","path":"Store/Shelf","component":"Probe"})");
    EXPECT_EQ(answer["ok"], true);
    // Only the first nine characters are compared, the part before the broken byte; what stands in
    // its place is left open.
    EXPECT_EQ(answer["fields"]["title"].get<std::string>().substr(0, 9), "two\nlines");
}

TEST_F(AutomationTest, setChangesNumberBoolAndStringFields) {
    Probe& probe = buildScene();
    // The line break in this raw string lies between JSON members, where it is only white space.
    EXPECT_EQ(send(R"({"cmd":"set","path":"Store/Shelf","component":"Probe",
                      "fields":{"count":7,"speed":2.25,"open":true,"title":"new","mood":1,"small":-5}})"),
              ok());
    EXPECT_EQ(probe.count, 7);
    EXPECT_FLOAT_EQ(probe.speed, 2.25f);
    EXPECT_TRUE(probe.open);
    EXPECT_EQ(probe.title, "new");
    EXPECT_EQ(probe.mood, Mood::Busy);
    EXPECT_EQ(probe.small, -5);
    // A number counts as whole by its value, not by how it is written: 4.0 fits an int field, and
    // 3 without a fraction fits a float field. The table above refuses 7.5 for the same int field.
    EXPECT_EQ(
        send(R"({"cmd":"set","path":"Store/Shelf","component":"Probe","fields":{"count":4.0,"speed":3}})"),
        ok());
    EXPECT_EQ(probe.count, 4);
    EXPECT_FLOAT_EQ(probe.speed, 3.0f);
}

TEST_F(AutomationTest, callInvokesABindableMethodAndAnswersItsResult) {
    Probe& probe = buildScene();
    // The arguments are passed in order as a JSON array and the return value becomes result. A
    // void method such as Open answers null, and its args member may be left out.
    EXPECT_EQ(send(R"({"cmd":"call","path":"Store/Shelf","component":"Probe","method":"Add","args":[2,5]})"),
              Json::parse(R"({"ok":true,"result":10})"));
    EXPECT_EQ(send(R"({"cmd":"call","path":"Store/Shelf","component":"Probe","method":"Open"})"),
              Json::parse(R"({"ok":true,"result":null})"));
    EXPECT_TRUE(probe.open);
}

TEST_F(AutomationTest, tapsLastOneFrameAndReleaseOnTheNext) {
    InputJournal& journal = world.createObject("Journal").addComponent<InputJournal>();
    // The three taps are sent before any frame runs. None of them steps the world, so they all
    // begin in the same first frame.
    EXPECT_EQ(send(R"({"cmd":"key","key":"e","action":"tap"})"), ok());
    EXPECT_EQ(send(R"({"cmd":"pointer","x":10,"y":20,"action":"tap"})"), ok());
    EXPECT_EQ(send(R"({"cmd":"button","name":"Interact","action":"tap"})"), ok());
    EXPECT_EQ(send(R"({"cmd":"step","frames":3})"), ok());
    // The press shows in the first frame, the release in the second without a further command, and
    // the third frame is empty. The release waits a frame because a press and release in one frame
    // could be missed by code that looks once per frame.
    EXPECT_EQ(journal.frames, (std::vector<std::string>{"keyDown keyHeld pointerDown buttonDown ",
                                                        "keyUp pointerUp buttonUp ", ""}));
    EXPECT_EQ(world.system<Input>().pointerPosition(), Vec2(10, 20));
}

TEST_F(AutomationTest, downAndUpActionsHoldUntilReleased) {
    InputJournal& journal = world.createObject("Journal").addComponent<InputJournal>();
    // The key is named in upper case here and in lower case in the tap test; both mean the same
    // key.
    send(R"({"cmd":"key","key":"E","action":"down"})");
    send(R"({"cmd":"button","name":"Interact","action":"press"})");
    send(R"({"cmd":"pointer","x":1,"y":2,"action":"down"})");
    send(R"({"cmd":"step","frames":2})");
    send(R"({"cmd":"key","key":"E","action":"up"})");
    send(R"({"cmd":"button","name":"Interact","action":"release"})");
    send(R"({"cmd":"pointer","x":1,"y":2,"action":"up"})");
    send(R"({"cmd":"step","frames":1})");
    // The middle frame has only keyHeld, since the journal records holding for the key alone. No
    // release is seen there, which shows that the press lasts until its own command ends it.
    EXPECT_EQ(journal.frames, (std::vector<std::string>{"keyDown keyHeld pointerDown buttonDown ", "keyHeld ",
                                                        "keyUp pointerUp buttonUp "}));
}

TEST_F(AutomationTest, aPointerMovedWhileDownDragsAndStaysHeld) {
    InputJournal& journal = world.createObject("Journal").addComponent<InputJournal>();
    send(R"({"cmd":"pointer","x":10,"y":200,"action":"down"})");
    send(R"({"cmd":"step","frames":1})");
    EXPECT_EQ(send(R"({"cmd":"pointer","x":10,"y":120,"action":"move"})"), ok());
    send(R"({"cmd":"step","frames":1})");
    EXPECT_EQ(world.system<Input>().pointerPosition(), Vec2(10, 120));
    send(R"({"cmd":"pointer","x":10,"y":120,"action":"up"})");
    send(R"({"cmd":"step","frames":1})");
    EXPECT_EQ(journal.frames, (std::vector<std::string>{"pointerDown ", "", "pointerUp "}));
}

TEST_F(AutomationTest, screenpointOfAnElementAnswersItsRectangleOnScreen) {
    Canvas& canvas = ui::createCanvas(world, "Hud");
    Button& button = ui::createButton(canvas.transform(), "Count", "0", Vec2(120, 40));
    button.transform().setLocalPosition(Vec3(200, -100, 0));
    world.step();
    const Vec4 area = button.gameObject().getComponent<RectTransform>()->screenRect();
    const Json at = send(R"({"cmd":"screenpoint","path":"Hud/Count"})");
    EXPECT_NEAR(at["x"].get<double>(), area.x + area.z / 2, 0.01);
    EXPECT_NEAR(at["y"].get<double>(), area.y + area.w / 2, 0.01);
    EXPECT_NEAR(at["rect"]["width"].get<double>(), area.z, 0.01);
    EXPECT_GT(area.z, 0.0f);
}

TEST_F(AutomationTest, screenpointAnswersWhereAThingShowsThroughTheDrawingCamera) {
    GameObject& eye = world.createObject("Eye");
    eye.addComponent<Camera>();
    GameObject& ahead = world.createObject("Ahead");
    // The camera stays at the origin without a turn, so an object straight ahead on the z axis has
    // to appear at the middle of the screen.
    ahead.transform().setPosition(Vec3(0, 0, 4));
    world.createObject("Behind").transform().setPosition(Vec3(0, 0, -4));
    GameObject& right = world.createObject("Right");
    right.transform().setPosition(Vec3(1, 0, 4));
    right.addComponent<BoxCollider>().center = Vec3(0, 0, 0);
    world.step();
    const Vec2 size = world.system<Screen>().size();

    const Json centre = send(R"({"cmd":"screenpoint","path":"Ahead"})");
    EXPECT_NEAR(centre["x"].get<double>(), size.x / 2, 0.01);
    EXPECT_NEAR(centre["y"].get<double>(), size.y / 2, 0.01);
    EXPECT_EQ(centre["inFront"], true);
    // The object stands one unit to the right, so its x must be clearly past the middle; one pixel
    // of margin keeps rounding from passing the test.
    EXPECT_GT(send(R"({"cmd":"screenpoint","path":"Right"})")["x"].get<double>(), size.x / 2 + 1);
    // A point behind the camera is still answered, and inFront tells the client not to trust the
    // place as visible.
    EXPECT_EQ(send(R"({"cmd":"screenpoint","path":"Behind"})")["inFront"], false);
    EXPECT_EQ(send(R"({"cmd":"screenpoint","path":"Nowhere"})")["ok"], false);
}

TEST_F(AutomationTest, aimStandsThePlayerBeforeTheTargetLookingAtItsCentre) {
    FirstPersonController& player = world.createObject("Player").addComponent<FirstPersonController>();
    player.transform().setPosition(Vec3(0, 0, -5));
    GameObject& shelf = world.createObject("Shelf");
    shelf.transform().setPosition(Vec3(2, 1, 3));
    BoxCollider& box = shelf.addComponent<BoxCollider>();
    box.center = Vec3(0, 0.5f, 0);
    // The shelf stands at (2, 1, 3) and its box is moved up by 0.5, so the point to look at is the
    // centre of the collider, not the origin of the object.
    const Vec3 centre(2, 1.5f, 3);
    GameObject& stain = world.createObject("Stain");
    stain.transform().setPosition(Vec3(-3, 0, 0));
    stain.addComponent<BoxCollider>().size = Vec3(0.5f, 0.02f, 0.5f);
    world.step();

    const struct {
        const char* command;
        Vec3 centre;
        float distance; // the camera's distance from the centre; 0 when it cannot come that close
    } cases[] = {
        {R"({"cmd":"aim","path":"Shelf"})", centre, 1.2f},
        {R"({"cmd":"aim","path":"Shelf","distance":2.5})", centre, 2.5f},
        // 1.6 m below the eye: the camera tilts as far as it may and stands back as little as it must.
        {R"({"cmd":"aim","path":"Stain"})", Vec3(-3, 0, 0), 0.0f},
    };
    for (const auto& c : cases) {
        // Taken anew for each case, so the side is judged from where the previous aim left the
        // player, not from the starting place.
        const Vec3 before = player.camera()->transform().position();
        // The answer carries a focus member even when there is nothing to report; it is null
        // because this driver has no focused hook.
        EXPECT_EQ(send(c.command), Json({{"ok", true}, {"focus", nullptr}})) << c.command;
        const Transform& eye = player.camera()->transform();
        const Vec3 toCentre = c.centre - eye.position();
        if (c.distance > 0) {
            EXPECT_NEAR(glm::length(toCentre), c.distance, 1e-3f) << c.command;
        }
        // The dot product of two unit vectors is 1 when they agree, so this allows the view to
        // miss the centre by less than one degree.
        EXPECT_GT(glm::dot(glm::normalize(toCentre), eye.forward()), 0.9999f) << c.command;
        // A positive dot product of the old and the new horizontal offsets means that they are
        // less than a quarter turn apart, so the player was not moved round to the far side.
        EXPECT_GT(glm::dot(Vec2(eye.position().x - c.centre.x, eye.position().z - c.centre.z),
                           Vec2(before.x - c.centre.x, before.z - c.centre.z)),
                  0.0f)
            << "on the player's side: " << c.command;
        EXPECT_NEAR(player.transform().position().y, 0.0f, 1e-5f) << "the feet keep their height";
        EXPECT_NEAR(player.transform().eulerAngles().x, 0.0f, 1e-3f) << "the pitch is the camera's";
    }

    // The last case left the player looking at the stain, so the shelf is aimed at again before
    // the ray is cast.
    send(R"({"cmd":"aim","path":"Shelf"})");
    const Transform& eye = player.camera()->transform();
    const auto hit = world.system<Physics>().raycast(eye.position(), eye.forward(), 3.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject.get(), &shelf) << "the player's ray now meets the target";

    // The camera object exists but has no collider, so there is no centre to look at. It is
    // refused with its full path, unlike a path that leads nowhere.
    EXPECT_EQ(send(R"({"cmd":"aim","path":"Player/PlayerCamera"})")["error"],
              "no collider on 'Player/PlayerCamera'");
    EXPECT_EQ(send(R"({"cmd":"aim","path":"Shelf","distance":0})")["error"],
              "argument 'distance' must be above 0");
}

// A wall between the player's side and the target: aim stands the player on a side from which the
// target itself is in sight, and answers what the player then looks at.
TEST_F(AutomationTest, aimFindsASideWithAClearLineOfSightAndAnswersTheFocus) {
    FirstPersonController& player = world.createObject("Player").addComponent<FirstPersonController>();
    player.transform().setPosition(Vec3(0, 0, -5));
    GameObject& tag = world.createObject("Tag");
    tag.transform().setPosition(Vec3(0, 1.5f, 0));
    tag.addComponent<BoxCollider>().size = Vec3(0.3f);
    GameObject& wall = world.createObject("Wall");
    // The wall covers 1.5 to each side and stands 0.6 before the tag. At the default distance of
    // 1.2, the straight place on the player's side would lie behind it, so the driver has to
    // choose another side.
    wall.transform().setPosition(Vec3(0, 1.5f, -0.6f));
    wall.addComponent<BoxCollider>().size = Vec3(3.0f, 3.0f, 0.1f);
    AutomationDriver::Hooks hooks;
    GameObject* looked = nullptr;
    // Plays the part of the game's own focus logic: it casts the player's view ray and returns the
    // object it meets, or null. The driver asks it after aiming and answers the object's path.
    hooks.focused = [&] {
        const Transform& eye = player.camera()->transform();
        const auto hit = world.system<Physics>().raycast(eye.position(), eye.forward(), 3.0f);
        looked = hit ? hit->gameObject.get() : nullptr;
        return looked;
    };
    // The hooks are given to a driver at construction, so this test makes a second one and sends
    // its command there, not through the fixture's send.
    AutomationDriver sighted(world, hooks);
    world.step();
    const Json answer = Json::parse(sighted.handleLine(R"({"cmd":"aim","path":"Tag"})"));
    EXPECT_EQ(answer["focus"], "Tag") << answer.dump();
    EXPECT_GT(player.camera()->transform().position().z, -0.6f) << "not behind the wall";
}

// Where a 3D object is tapped: the pixel at which the drawing camera sees its colliders' centre.
class TapPoint : public Component {
public:
    // Starts at (-1, -1), which is off the screen, so a press that never arrives cannot pass for
    // one at the right place.
    Vec2 pressedAt{-1.0f};
    FIELDS(TapPoint)

protected:
    void update() override {
        const Input& input = world().system<Input>();
        if (input.pointerPressed()) pressedAt = input.pointerPosition();
    }
};

TEST_F(AutomationTest, clickOnA3dObjectTapsWhereTheCameraSeesIt) {
    GameObject& eye = world.createObject("Eye");
    eye.addComponent<Camera>();
    GameObject& goods = world.createObject("Goods");
    goods.transform().setPosition(Vec3(0, 0, 4));
    goods.addComponent<BoxCollider>().size = Vec3(0.4f);
    TapPoint& tap = world.createObject("Tap").addComponent<TapPoint>();
    world.step();
    // The click runs its own frames, so TapPoint has already recorded the press when the answer
    // comes back.
    ASSERT_EQ(send(R"({"cmd":"click","path":"Goods"})"), ok());
    const Vec2 size = world.system<Screen>().size();
    EXPECT_NEAR(tap.pressedAt.x, size.x * 0.5f, 0.5f);
    EXPECT_NEAR(tap.pressedAt.y, size.y * 0.5f, 0.5f);
    goods.transform().setPosition(Vec3(0, 0, -4)); // behind the camera: nothing to tap
    world.step();
    EXPECT_NE(send(R"({"cmd":"click","path":"Goods"})").value("error", "").find("behind the camera"),
              std::string::npos);
}

TEST_F(AutomationTest, withoutAWalkingPlayerAimMovesWhatCarriesTheMainCamera) {
    // There is no FirstPersonController here: the rig carries the head and the head carries the
    // camera. Aim has to split the turn between them, the vertical axis on the rig and the pitch
    // further down.
    GameObject& rig = world.createObject("Rig");
    GameObject& head = world.createObject("Head", &rig.transform());
    head.transform().setLocalPosition(Vec3(0, 2, 0));
    Camera& camera = head.addComponent<Camera>();
    world.createObject("Crate").addComponent<BoxCollider>();
    EXPECT_EQ(send(R"({"cmd":"aim","path":"Crate","distance":3})").value("ok", false), true);
    // The crate stands at the origin, so the length of the camera's position is its distance from
    // the crate, and the negated position points at it.
    EXPECT_NEAR(glm::length(camera.transform().position()), 3.0f, 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(-camera.transform().position()), camera.transform().forward()),
              0.9999f);
    EXPECT_NEAR(rig.transform().eulerAngles().x, 0.0f, 1e-3f) << "the body only turns about the vertical";

    // A world without a camera has nothing to aim, which is answered as an error even though the
    // target itself is fine.
    World empty{World::Config{1.0f / 60.0f, 1}};
    empty.createObject("Crate").addComponent<BoxCollider>();
    AutomationDriver alone(empty);
    EXPECT_EQ(Json::parse(alone.handleLine(R"({"cmd":"aim","path":"Crate"})"))["error"],
              "no player camera to aim");
}

TEST_F(AutomationTest, clickPressesAndReleasesAtTheCentreOfAnElementThroughTheRouter) {
    Canvas& canvas = ui::createCanvas(world, "Hud");
    Button& button = ui::createButton(canvas.transform(), "Count", "0");
    button.transform().setLocalPosition(Vec3(200, -100, 0));
    int clicks = 0;
    // The listener writes the count into the button's caption, so the text command below can show
    // the effect of the click the way an outside client would see it.
    button.onClick.addListener([&] {
        ++clicks;
        button.transform().find("Text")->gameObject().getComponent<Label>()->text = std::to_string(clicks);
    });
    EXPECT_EQ(send(R"({"cmd":"click","path":"Hud/Count"})"), ok());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world.time().frameCount, 2) << "down, a frame, up, a frame";
    EXPECT_EQ(send(R"({"cmd":"text","path":"Hud/Count/Text"})"), Json::parse(R"({"ok":true,"text":"1"})"));

    button.gameObject().setActive(false);
    // The refusal comes before any press, so the click count at the end is still 1.
    EXPECT_EQ(send(R"({"cmd":"click","path":"Hud/Count"})")["error"], "'Hud/Count' is not active");
    // An object with neither a canvas above it nor a collider gives no point on the screen to
    // press.
    world.createObject("Loose");
    EXPECT_EQ(send(R"({"cmd":"click","path":"Loose"})")["error"],
              "'Loose' is not a UI element on a canvas, nor an object with a collider");
    EXPECT_EQ(clicks, 1);
}

TEST_F(AutomationTest, aClickOnACoveredElementGoesToWhatCoversIt) {
    Canvas& canvas = ui::createCanvas(world, "Hud");
    Button& under = ui::createButton(canvas.transform(), "Under", "under");
    // Made after Under on the same canvas and larger, so it lies on top and covers the other
    // button's centre.
    Button& over = ui::createButton(canvas.transform(), "Over", "over", Vec2(300, 100));
    int underClicks = 0, overClicks = 0;
    under.onClick.addListener([&] { ++underClicks; });
    over.onClick.addListener([&] { ++overClicks; });
    // The command is answered with ok although Under gets nothing: it presses a point on the
    // screen as a finger would and does not call the named button directly.
    EXPECT_EQ(send(R"({"cmd":"click","path":"Hud/Under"})"), ok());
    EXPECT_EQ(underClicks, 0);
    EXPECT_EQ(overClicks, 1);
}

TEST_F(AutomationTest, eventsAnswersTheAnalyticsEventsSinceTheLastEvents) {
    EXPECT_EQ(send(R"({"cmd":"events"})"), Json::parse(R"({"ok":true,"events":[]})")) << "no analytics yet";
    Analytics& analytics = world.system<Analytics>();
    // A clock that stands still makes the time stamps in the answer predictable, so the events can
    // be compared whole.
    analytics.setClock([] { return int64_t(1767000000000); });
    analytics.record("Store_Open");
    analytics.record("Payment_Recieved_12.5");
    EXPECT_EQ(send(R"({"cmd":"events"})"), Json::parse(R"({"ok":true,"events":[
        {"t":1767000000000,"name":"Store_Open"},{"t":1767000000000,"name":"Payment_Recieved_12.5"}]})"));
    // Reading takes the events away, so each one is answered once. A client that needs them later
    // has to keep them itself.
    EXPECT_EQ(send(R"({"cmd":"events"})")["events"], Json::array());
}

TEST_F(AutomationTest, logAnswersTheLinesSinceTheLastLog) {
    // The log is shared by the whole process, so this first command clears out whatever earlier
    // tests left in it.
    send(R"({"cmd":"log"})");
    Log::info("first");
    Log::error("second");
    EXPECT_EQ(send(R"({"cmd":"log"})"), Json::parse(R"({"ok":true,"lines":[{"level":"info","text":"first"},
        {"level":"error","text":"second"}]})"));
    EXPECT_EQ(send(R"({"cmd":"log"})"), Json::parse(R"({"ok":true,"lines":[]})"));
}

TEST_F(AutomationTest, pauseResumeAndQuitRunTheApplicationCallbacks) {
    AppCallbacks& callbacks = world.createObject("App").addComponent<AppCallbacks>();
    EXPECT_EQ(send(R"({"cmd":"pause"})"), ok());
    EXPECT_EQ(send(R"({"cmd":"resume"})"), ok());
    // Pause and resume leave the session open; only quit ends it, and the exit status is then 0.
    EXPECT_FALSE(driver.finished());
    EXPECT_EQ(send(R"({"cmd":"quit"})"), ok());
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(driver.exitStatus(), 0);
    driver.shutDown(); // the loop's end-of-input path must not run the callbacks a second time
    EXPECT_EQ(callbacks.calls, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_EQ(send(R"({"cmd":"ping"})")["ok"], false) << "nothing runs after quit";
}

TEST_F(AutomationTest, theQuitCallbacksRunOnceWhoeverQuitsFirst) {
    AppCallbacks& callbacks = world.createObject("App").addComponent<AppCallbacks>();
    world.applicationQuit(); // a closed window
    // The world has already run its quit callbacks, so the command must still succeed but may not
    // run them again. Saving on quit would otherwise happen twice.
    EXPECT_EQ(send(R"({"cmd":"quit"})"), ok());
    EXPECT_EQ(callbacks.calls, (std::vector<std::string>{"quit"}));
}

TEST_F(AutomationTest, aQuitAskedForByTheGameFinishesTheDriver) {
    world.requestQuit();
    // The request was made before the command, so none of the five frames runs. The step is still
    // answered with ok, and the client learns of the end through the finished driver.
    EXPECT_EQ(send(R"({"cmd":"step","frames":5})"), ok());
    EXPECT_EQ(world.time().frameCount, 0);
    EXPECT_TRUE(driver.finished());
}

} // namespace

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualControls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class Mood { Calm, Busy };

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
    int8_t small = 0;
    Mood mood = Mood::Calm;
    Ref<GameObject> target;
    std::vector<int> list{1, 2};
    Shelf shelf;

    int Add(int a, int b) { return a + b + count; }
    void Open() { open = true; }

    FIELDS(Probe, count, speed, open, title, small, mood, target, list, shelf)
    BINDABLE(Probe, Add, Open)
};

// Writes down, per frame, what the input and the on-screen controls read.
class InputJournal : public Component {
public:
    std::vector<std::string> frames;
    FIELDS(InputJournal)

protected:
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

// Counts the application callbacks.
class AppCallbacks : public Component {
public:
    std::vector<std::string> calls;
    FIELDS(AppCallbacks)

protected:
    void onApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void onApplicationQuit() override { calls.push_back("quit"); }
};

class AutomationTest : public ::testing::Test {
protected:
    World world{World::Config{1.0f / 60.0f, 1}};
    AutomationDriver driver{world};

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
        {R"({"cmd": "pointer", "x": 1, "y": 3, "action": "hover"})", "'action' must be one of down up tap"},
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

TEST_F(AutomationTest, aRefusedSetChangesNoField) {
    Probe& probe = buildScene();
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
              (std::vector<std::string>{"ping",  "load",    "step",   "run",  "time",      "find",
                                        "query", "get",     "set",    "call", "click",     "button",
                                        "key",   "pointer", "aim",    "text", "prefs",     "events",
                                        "log",   "pause",   "resume", "quit", "screenshot"}));
}

TEST_F(AutomationTest, stepAndRunAdvanceFixedFramesAndTimeReportsTheClock) {
    EXPECT_EQ(send(R"({"cmd":"step","frames":3})"), ok());
    EXPECT_EQ(world.time().frameCount, 3);
    EXPECT_EQ(send(R"({"cmd":"step","frames":0})"), ok());
    EXPECT_EQ(world.time().frameCount, 3);
    world.time().timeScale = 0.5f;
    EXPECT_EQ(send(R"({"cmd":"run","seconds":0.5})"), ok());
    EXPECT_EQ(world.time().frameCount, 33) << "0.5 s of unscaled time is 30 frames of 1/60 s";

    const Json t = send(R"({"cmd":"time"})");
    EXPECT_EQ(t["ok"], true);
    EXPECT_EQ(t["frame"], 33);
    EXPECT_NEAR(t["unscaledTime"].get<double>(), 33.0 / 60.0, 1e-6);
    EXPECT_NEAR(t["time"].get<double>(), 3.0 / 60.0 + 0.25, 1e-6);
    EXPECT_EQ(t["timeScale"], 0.5);
}

TEST_F(AutomationTest, aWorldOnTheRealClockIsDrivenOnTheDefaultFixedFrameTime) {
    World realClock;
    AutomationDriver onRealClock(realClock);
    EXPECT_FLOAT_EQ(realClock.time().fixedFrameTime, 1.0f / 60.0f);
}

TEST_F(AutomationTest, findDescribesAnObject) {
    buildScene();
    const Json answer = send(R"({"cmd":"find","path":"Store/Shelf"})");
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
    EXPECT_EQ(send(R"({"cmd":"query","component":"Probe"})")["paths"],
              Json::parse(R"(["Store/Shelf","Store/Hidden","Later"])"));
    EXPECT_EQ(send(R"({"cmd":"query","component":"Nothing"})"), Json::parse(R"({"ok":true,"paths":[]})"));
}

TEST_F(AutomationTest, getListsTheFieldsAsJson) {
    buildScene();
    const Json answer = send(R"({"cmd":"get","path":"Store/Shelf","component":"Probe"})");
    EXPECT_EQ(answer, Json::parse(R"({"ok":true,"fields":{"count":3,"speed":1.5,"open":false,"title":"probe",
        "small":0,"mood":0,"target":"Store","list":[1,2],"shelf":{"label":"A","slots":4}}})"));
    EXPECT_EQ(send(R"({"cmd":"get","path":"Store/Hidden","component":"Probe"})")["fields"]["target"],
              nullptr);
}

TEST_F(AutomationTest, anAnswerStaysOneValidLineWhateverAStringHolds) {
    Probe& probe = buildScene();
    probe.title = "two\nlines and broken \xC3 UTF-8";
    const Json answer = send(R"({"cmd":"get","path":"Store/Shelf","component":"Probe"})");
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["fields"]["title"].get<std::string>().substr(0, 9), "two\nlines");
}

TEST_F(AutomationTest, setChangesNumberBoolAndStringFields) {
    Probe& probe = buildScene();
    EXPECT_EQ(send(R"({"cmd":"set","path":"Store/Shelf","component":"Probe",
                      "fields":{"count":7,"speed":2.25,"open":true,"title":"new","mood":1,"small":-5}})"),
              ok());
    EXPECT_EQ(probe.count, 7);
    EXPECT_FLOAT_EQ(probe.speed, 2.25f);
    EXPECT_TRUE(probe.open);
    EXPECT_EQ(probe.title, "new");
    EXPECT_EQ(probe.mood, Mood::Busy);
    EXPECT_EQ(probe.small, -5);
    EXPECT_EQ(
        send(R"({"cmd":"set","path":"Store/Shelf","component":"Probe","fields":{"count":4.0,"speed":3}})"),
        ok());
    EXPECT_EQ(probe.count, 4);
    EXPECT_FLOAT_EQ(probe.speed, 3.0f);
}

TEST_F(AutomationTest, callInvokesABindableMethodAndAnswersItsResult) {
    Probe& probe = buildScene();
    EXPECT_EQ(send(R"({"cmd":"call","path":"Store/Shelf","component":"Probe","method":"Add","args":[2,5]})"),
              Json::parse(R"({"ok":true,"result":10})"));
    EXPECT_EQ(send(R"({"cmd":"call","path":"Store/Shelf","component":"Probe","method":"Open"})"),
              Json::parse(R"({"ok":true,"result":null})"));
    EXPECT_TRUE(probe.open);
}

TEST_F(AutomationTest, tapsLastOneFrameAndReleaseOnTheNext) {
    InputJournal& journal = world.createObject("Journal").addComponent<InputJournal>();
    EXPECT_EQ(send(R"({"cmd":"key","key":"e","action":"tap"})"), ok());
    EXPECT_EQ(send(R"({"cmd":"pointer","x":10,"y":20,"action":"tap"})"), ok());
    EXPECT_EQ(send(R"({"cmd":"button","name":"Interact","action":"tap"})"), ok());
    EXPECT_EQ(send(R"({"cmd":"step","frames":3})"), ok());
    EXPECT_EQ(journal.frames, (std::vector<std::string>{"keyDown keyHeld pointerDown buttonDown ",
                                                        "keyUp pointerUp buttonUp ", ""}));
    EXPECT_EQ(world.system<Input>().pointerPosition(), Vec2(10, 20));
}

TEST_F(AutomationTest, downAndUpActionsHoldUntilReleased) {
    InputJournal& journal = world.createObject("Journal").addComponent<InputJournal>();
    send(R"({"cmd":"key","key":"E","action":"down"})");
    send(R"({"cmd":"button","name":"Interact","action":"press"})");
    send(R"({"cmd":"pointer","x":1,"y":2,"action":"down"})");
    send(R"({"cmd":"step","frames":2})");
    send(R"({"cmd":"key","key":"E","action":"up"})");
    send(R"({"cmd":"button","name":"Interact","action":"release"})");
    send(R"({"cmd":"pointer","x":1,"y":2,"action":"up"})");
    send(R"({"cmd":"step","frames":1})");
    EXPECT_EQ(journal.frames, (std::vector<std::string>{"keyDown keyHeld pointerDown buttonDown ", "keyHeld ",
                                                        "keyUp pointerUp buttonUp "}));
}

TEST_F(AutomationTest, logAnswersTheLinesSinceTheLastLog) {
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
    EXPECT_EQ(send(R"({"cmd":"quit"})"), ok());
    EXPECT_EQ(callbacks.calls, (std::vector<std::string>{"quit"}));
}

TEST_F(AutomationTest, aQuitAskedForByTheGameFinishesTheDriver) {
    world.requestQuit();
    EXPECT_EQ(send(R"({"cmd":"step","frames":5})"), ok());
    EXPECT_EQ(world.time().frameCount, 0);
    EXPECT_TRUE(driver.finished());
}

} // namespace

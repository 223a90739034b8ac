// AutomationDriver.cpp — the protocol: the command table, reading a line and answering it, running
// frames, finding the addressed object, and the commands about frames, time and the program
// (ping, load, step, run, time, prefs, events, log, pause, resume, quit, screenshot). The commands
// about objects are in AutomationObjectCommands.cpp, input and aim in AutomationInputCommands.cpp.
//
// Sections: Protocol; Frames; Lookups; Commands.
#include "platform/automation/AutomationDriver.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/automation/AutomationArgs.h"
#include "platform/automation/ObjectAddress.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Analytics.h"

#include <algorithm>
#include <cmath>
#include <exception>

using namespace automation;

namespace {

constexpr float kDefaultFrameTime = 1.0f / 60.0f;

} // namespace

// ---- Protocol ---------------------------------------------------------------------------------

const AutomationDriver::Command AutomationDriver::kCommands[] = {
    {"ping", &AutomationDriver::ping},
    {"load", &AutomationDriver::load},
    {"step", &AutomationDriver::step},
    {"run", &AutomationDriver::run},
    {"time", &AutomationDriver::time},
    {"find", &AutomationDriver::find},
    {"query", &AutomationDriver::query},
    {"inspect", &AutomationDriver::inspect},
    {"get", &AutomationDriver::get},
    {"set", &AutomationDriver::set},
    {"call", &AutomationDriver::call},
    {"click", &AutomationDriver::click},
    {"button", &AutomationDriver::button},
    {"key", &AutomationDriver::key},
    {"pointer", &AutomationDriver::pointer},
    {"aim", &AutomationDriver::aim},
    {"text", &AutomationDriver::text},
    {"prefs", &AutomationDriver::prefs},
    {"events", &AutomationDriver::events},
    {"log", &AutomationDriver::log},
    {"pause", &AutomationDriver::pause},
    {"resume", &AutomationDriver::resume},
    {"quit", &AutomationDriver::quit},
    {"screenshot", &AutomationDriver::screenshot},
    {"screenpoint", &AutomationDriver::screenpoint},
};

AutomationDriver::AutomationDriver(World& world) : AutomationDriver(world, Hooks{}) {}

AutomationDriver::AutomationDriver(World& world, Hooks hooks) : world_(world), hooks_(std::move(hooks)) {
    // Automation is reproducible only on a fixed frame time.
    if (world_.time().fixedFrameTime <= 0.0f) world_.setFixedFrameTime(kDefaultFrameTime);
}

std::vector<std::string> AutomationDriver::commandNames() {
    std::vector<std::string> names;
    for (const Command& c : kCommands)
        names.emplace_back(c.name);
    return names;
}

namespace {
// How deep arrays and objects nest in a line, counted outside strings; stops counting past `limit`.
int nestingOf(std::string_view line, int limit) {
    // For {"a":[1]} the result is 2. Brackets inside strings are skipped, so a text value full of
    // them does not count as nesting.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : line) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // One level past the limit is enough for the caller's comparison, so the rest of the
            // line need not be read.
            if (deepest > limit) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}
} // namespace

std::string AutomationDriver::refuseLongLine() {
    Log::warning("Automation: refused a line longer than " + std::to_string(kMaxLineBytes) + " bytes");
    return Json{{"ok", false}, {"error", "line longer than " + std::to_string(kMaxLineBytes) + " bytes"}}
        .dump();
}

std::string AutomationDriver::handleLine(std::string_view line) {
    // Lets clients end their lines with CR LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The cheap checks come first: the length, then the flat scan for nesting, and only then the
    // recursive parser.
    if (line.size() > kMaxLineBytes) return refuseLongLine();
    Json answer;
    // The parser and the values it builds recurse per level: deep nesting would exhaust the stack.
    if (nestingOf(line, kMaxNesting) > kMaxNesting) {
        Log::warning("Automation: refused a line nested deeper than " + std::to_string(kMaxNesting) +
                     " levels");
        return Json{{"ok", false}, {"error", "nested deeper than " + std::to_string(kMaxNesting) + " levels"}}
            .dump();
    }
    // Without exceptions a syntax error gives a discarded value, which is tested below and
    // answered like other failures.
    Json command = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (command.is_discarded()) {
        answer = Json{{"ok", false}, {"error", "not a JSON line"}};
        Log::warning("Automation: refused a line that is not JSON");
    } else {
        answer = handleCommand(command);
    }
    // Strings from the game may hold broken UTF-8; the answer must still be one valid line.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json AutomationDriver::handleCommand(const Json& command) {
    std::string error;
    Json answer = Json{{"ok", true}};
    bool ok = false;
    if (finished_) {
        error = "the program is quitting";
    } else if (!command.is_object()) {
        error = "a command must be a JSON object";
    } else if (const Json* cmd = member(command, "cmd"); !cmd || !cmd->is_string()) {
        error = "missing string member 'cmd'";
    } else {
        const std::string& name = cmd->get_ref<const std::string&>();
        const Command* found = nullptr;
        for (const Command& c : kCommands)
            if (name == c.name) found = &c;
        if (!found) {
            error = "unknown cmd '" + name + "'";
        } else {
            if (hooks_.changesWorld && changesWorld(name)) hooks_.changesWorld(command);
            try {
                ok = (this->*found->handler)(command, answer, error);
            } catch (const std::exception& e) {
                // A component's bindable method or a field may throw on odd values; the protocol
                // stays up and says what happened.
                ok = false;
                error = std::string("command failed: ") + e.what();
            }
        }
        // The game asked to quit during the command (a quit button, the quit service).
        if (world_.quitRequested() && !finished_) {
            shutDown();
            finished_ = true;
        }
    }
    if (ok) return answer;
    // The error may quote what the client sent; in the log it stays on its one line.
    std::string logged = "Automation: " + error;
    for (char& c : logged)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    Log::warning(logged);
    return Json{{"ok", false}, {"error", error}};
}

bool AutomationDriver::changesWorld(std::string_view cmd) {
    return cmd == "set" || cmd == "call" || cmd == "aim" || cmd == "button" || cmd == "load";
}

Json AutomationDriver::applyRecorded(const Json& command) {
    replaying_ = true;
    Json answer = handleCommand(command);
    replaying_ = false;
    return answer;
}

// The order matters: the quit callbacks run first, so preferences they change are part of the save
// that follows. Without a Prefs system there is nothing to save.
void AutomationDriver::shutDown() {
    world_.applicationQuit(); // runs the callbacks only if nobody did yet
    if (Prefs* store = world_.findSystem<Prefs>()) store->save();
    world_.requestQuit();
}

// ---- Frames -----------------------------------------------------------------------------------

void AutomationDriver::runFrame() {
    // The hooks wrap the world's step and may be unset. Taps are released last, so the frame just
    // run saw them pressed and the next one sees them released.
    if (hooks_.beforeFrame) hooks_.beforeFrame();
    world_.step();
    if (hooks_.afterFrame) hooks_.afterFrame();
    releaseTaps();
}

// Stops early when the game asks to quit or the stopRequested hook says so, both checked before
// each frame. It reports nothing back, so step and run succeed even when fewer frames ran than
// were asked for.
void AutomationDriver::stepFrames(int64_t frames) {
    for (int64_t i = 0; i < frames && !world_.quitRequested(); ++i) {
        if (hooks_.stopRequested && hooks_.stopRequested()) return;
        runFrame();
    }
}

void AutomationDriver::releaseTaps() {
    if (tapKeys_.empty() && tapMouse_.empty() && !tapPointer_) return;
    Input& input = world_.system<Input>();
    for (int k : tapKeys_)
        input.injectKey(Key(k), false);
    tapKeys_.clear();
    for (int b : tapMouse_)
        input.injectMouseButton(MouseButton(b), false);
    tapMouse_.clear();
    if (tapPointer_) input.injectPointerButton(tapPointerPosition_, false);
    tapPointer_ = false;
}

// ---- Lookups ----------------------------------------------------------------------------------

GameObject* AutomationDriver::lookUpObject(const Json& command, std::string& error) const {
    std::string path;
    if (!stringArg(command, "path", path, error)) return nullptr;
    GameObject* found = findAddressed(world_, path);
    if (!found) error = "no object at path '" + path + "'";
    return found;
}

Component* AutomationDriver::lookUpComponent(const Json& command, GameObject*& owner,
                                             std::string& error) const {
    // `owner` is set even when only the component is missing; it is null when the object was not
    // found. The error then names the object by its own path.
    owner = lookUpObject(command, error);
    if (!owner) return nullptr;
    std::string type;
    if (!stringArg(command, "component", type, error)) return nullptr;
    Component* found = owner->findComponent(type);
    if (!found) error = "no component '" + type + "' on '" + owner->path() + "'";
    return found;
}

// ---- Commands ---------------------------------------------------------------------------------

bool AutomationDriver::ping(const Json&, Json&, std::string&) {
    return true;
}

bool AutomationDriver::load(const Json& command, Json&, std::string& error) {
    std::string scene;
    if (!stringArg(command, "scene", scene, error)) return false;
    SceneManager* scenes = hooks_.scenes ? hooks_.scenes : world_.findSystem<SceneManager>();
    if (!scenes || !scenes->hasScene(scene)) {
        error = "unknown scene '" + scene + "'";
        return false;
    }
    // Built between frames, as the program builds its first scene; then its first frame runs.
    scenes->load(scene);
    scenes->applyPendingLoads();
    if (!replaying_) stepFrames(1);
    return true;
}

// 0 frames is allowed and leaves the world as it is.
bool AutomationDriver::step(const Json& command, Json&, std::string& error) {
    int64_t frames = 0;
    if (!frameCountArg(command, "frames", frames, error)) return false;
    stepFrames(frames);
    return true;
}

bool AutomationDriver::run(const Json& command, Json&, std::string& error) {
    double seconds = 0.0;
    if (!numberArg(command, "seconds", seconds, error)) return false;
    // Turns game time into frames by the world's fixed frame time, which the constructor made sure
    // is set.
    const double frameTime = world_.time().fixedFrameTime;
    // A hair under a whole frame still counts as that frame: 0.5 s at 1/60 s is 30 frames.
    const double frames = std::ceil(seconds / frameTime - 1e-6);
    // Checked while the count is still a double, so a huge number of seconds is refused before the
    // cast to an integer.
    if (seconds < 0.0 || frames > double(kMaxFramesPerCommand)) {
        error = "argument 'seconds' must be from 0 to " + std::to_string(kMaxFramesPerCommand * frameTime);
        return false;
    }
    stepFrames(int64_t(std::max(frames, 0.0)));
    return true;
}

bool AutomationDriver::time(const Json&, Json& answer, std::string&) {
    const Time& t = world_.time();
    answer["frame"] = t.frameCount;
    answer["time"] = t.time;
    answer["unscaledTime"] = t.unscaledTime;
    answer["timeScale"] = floatToJson(t.timeScale);
    return true;
}

bool AutomationDriver::prefs(const Json& command, Json& answer, std::string& error) {
    std::string key;
    if (!stringArg(command, "key", key, error)) return false;
    const Prefs* store = world_.findSystem<Prefs>();
    answer["exists"] = false;
    answer["type"] = nullptr;
    answer["value"] = nullptr;
    if (!store || !store->hasKey(key)) return true;
    answer["exists"] = true;
    // The store answers the default for a key of another type, so a reading that does not move
    // with the default is the key's own type.
    if (store->getInt(key, 0) == store->getInt(key, 1)) {
        answer["type"] = "int";
        answer["value"] = store->getInt(key);
    } else if (store->getFloat(key, 0.0f) == store->getFloat(key, 1.0f)) {
        answer["type"] = "float";
        // A value a float holds reads as that float (0.1, not 0.10000000149); money kept at
        // double precision reads in full.
        const double value = store->getDouble(key);
        const float narrow = store->getFloat(key);
        answer["value"] =
            double(narrow) == value || !std::isfinite(value) ? floatToJson(narrow) : Json(value);
    } else {
        answer["type"] = "string";
        answer["value"] = store->getString(key);
    }
    return true;
}

bool AutomationDriver::events(const Json&, Json& answer, std::string&) {
    Json events = Json::array();
    if (Analytics* analytics = world_.findSystem<Analytics>())
        for (const AnalyticsEvent& e : analytics->takeEvents())
            events.push_back(Json{{"t", e.t}, {"name", e.name}});
    answer["events"] = std::move(events);
    return true;
}

bool AutomationDriver::log(const Json&, Json& answer, std::string&) {
    Json lines = Json::array();
    for (const LogLine& line : Log::take())
        lines.push_back(Json{{"level", Log::levelName(line.level)}, {"text", line.text}});
    answer["lines"] = std::move(lines);
    return true;
}

bool AutomationDriver::pause(const Json&, Json&, std::string&) {
    world_.applicationPause(true);
    return true;
}

bool AutomationDriver::resume(const Json&, Json&, std::string&) {
    world_.applicationPause(false);
    return true;
}

bool AutomationDriver::quit(const Json&, Json&, std::string&) {
    // Sets finished_ right after, so handleCommand() does not shut down again when it sees the
    // world's quit request.
    shutDown();
    finished_ = true;
    return true;
}

bool AutomationDriver::screenshot(const Json& command, Json&, std::string& error) {
    std::string file;
    if (!stringArg(command, "file", file, error)) return false;
    // Without the hook nothing can take a picture, so the command is refused; with it, the hook
    // decides about success and writes the error.
    if (!hooks_.screenshot) {
        error = "screenshot needs a window; this run is headless";
        return false;
    }
    return hooks_.screenshot(file, error);
}

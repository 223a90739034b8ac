#include "platform/automation/AutomationDriver.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualControls.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace {

// A client that mistypes a frame count should get an answer, not a program that never answers
// again: one command runs at most this many frames (about 4.6 hours of game time at 60 Hz).
constexpr int64_t kMaxFramesPerCommand = 1'000'000;

constexpr float kDefaultFrameTime = 1.0f / 60.0f;
// `aim`: the body is tested a little above the floor it stands on, and when no side round the
// target leaves it room, the search steps out this far at a time, this many times.
constexpr float kBodyLift = 0.05f;
constexpr float kAimStepOut = 0.25f;
constexpr int kAimStepsOut = 8;

const Json* member(const Json& command, const char* name) {
    auto it = command.find(name);
    return it == command.end() ? nullptr : &*it;
}

bool stringArg(const Json& command, const char* name, std::string& out, std::string& error) {
    const Json* value = member(command, name);
    if (!value) {
        error = std::string("missing argument '") + name + "'";
        return false;
    }
    if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
        error = std::string("argument '") + name + "' must be a non-empty string";
        return false;
    }
    out = value->get<std::string>();
    return true;
}

bool numberArg(const Json& command, const char* name, double& out, std::string& error) {
    const Json* value = member(command, name);
    if (!value) {
        error = std::string("missing argument '") + name + "'";
        return false;
    }
    // Every number the protocol takes ends up in a float; one that does not fit is refused.
    if (!value->is_number() || !std::isfinite(float(value->get<double>()))) {
        error = std::string("argument '") + name + "' must be a number";
        return false;
    }
    out = value->get<double>();
    return true;
}

bool frameCountArg(const Json& command, const char* name, int64_t& out, std::string& error) {
    double value = 0.0;
    if (!numberArg(command, name, value, error)) return false;
    if (value < 0.0 || value != std::floor(value) || value > double(kMaxFramesPerCommand)) {
        error = std::string("argument '") + name + "' must be a whole number from 0 to " +
                std::to_string(kMaxFramesPerCommand);
        return false;
    }
    out = int64_t(value);
    return true;
}

// The action of key, pointer and button: one of `allowed`, returned as its index.
bool actionArg(const Json& command, std::initializer_list<const char*> allowed, int& out,
               std::string& error) {
    std::string action;
    if (!stringArg(command, "action", action, error)) return false;
    int index = 0;
    for (const char* name : allowed) {
        if (action == name) {
            out = index;
            return true;
        }
        ++index;
    }
    error = "argument 'action' must be one of";
    for (const char* name : allowed)
        error += std::string(" ") + name;
    return false;
}

Json vec3ToJson(Vec3 v) {
    return FieldJson<Vec3>::write(v);
}

// Collects a component's listed fields.
class FieldList final : public FieldSink {
public:
    std::vector<FieldInfo> fields;
    void field(const FieldInfo& info) override { fields.push_back(info); }
    const FieldInfo* find(std::string_view name) const {
        for (const FieldInfo& f : fields)
            if (name == f.name) return &f;
        return nullptr;
    }
};

const char* kindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Bool:
        return "bool";
    case FieldKind::Integer:
        return "integer";
    case FieldKind::Float:
        return "float";
    case FieldKind::String:
        return "string";
    case FieldKind::Reference:
        return "reference";
    case FieldKind::List:
        return "list";
    case FieldKind::Record:
        return "record";
    case FieldKind::Other:
        return "other";
    }
    return "other";
}

// The value `set` hands to the field, or an error when the JSON does not fit the field's kind.
// Integral numbers go in as JSON integers so the field's own range check sees the exact value.
bool settableValue(const FieldInfo& info, const Json& value, Json& out, std::string& error) {
    const std::string where = std::string("field '") + info.name + "'";
    switch (info.kind) {
    case FieldKind::Bool:
        if (!value.is_boolean()) break;
        out = value;
        return true;
    case FieldKind::Float:
        if (!value.is_number()) break;
        out = value;
        return true;
    case FieldKind::String:
        if (!value.is_string()) break;
        out = value;
        return true;
    case FieldKind::Integer:
        if (value.is_number_integer()) {
            out = value;
            return true;
        }
        if (value.is_number_float()) {
            const double d = value.get<double>();
            if (d != std::floor(d) || d < -9.2e18 || d > 9.2e18) {
                error = where + " takes a whole number";
                return false;
            }
            out = Json(int64_t(d));
            return true;
        }
        break;
    default:
        error = where + " is a " + kindName(info.kind) + "; only number, bool and string fields can be set";
        return false;
    }
    error = where + " takes a " + kindName(info.kind) + ", not " + value.type_name();
    return false;
}

// True when the field now holds what was asked; floats are compared at their own precision.
bool fieldHolds(const FieldInfo& info, const Json& wanted) {
    const Json now = info.get(info.address);
    if (info.kind == FieldKind::Float) {
        if (!now.is_number()) return false;
        const double a = now.get<double>(), b = wanted.get<double>();
        return std::isfinite(a) && std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
    }
    return now == wanted;
}

// World-space box around a collider's shape, from the shape's own settings.
void growBounds(const Collider& collider, Vec3& lo, Vec3& hi, bool& any) {
    const Transform& t = collider.transform();
    auto add = [&](Vec3 p) {
        lo = any ? glm::min(lo, p) : p;
        hi = any ? glm::max(hi, p) : p;
        any = true;
    };
    auto addSphere = [&](Vec3 localCentre, float radius) {
        const Vec3 s = glm::abs(t.lossyScale());
        const float r = radius * std::max({s.x, s.y, s.z});
        const Vec3 c = t.transformPoint(localCentre);
        add(c - Vec3(r));
        add(c + Vec3(r));
    };
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Vec3 half = box->size * 0.5f;
        for (int i = 0; i < 8; ++i)
            add(t.transformPoint(box->center + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                    i & 4 ? half.z : -half.z)));
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        addSphere(sphere->center, sphere->radius);
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        Vec3 axis(0.0f);
        axis[std::clamp(capsule->direction, 0, 2)] = std::max(capsule->height * 0.5f - capsule->radius, 0.0f);
        addSphere(capsule->center - axis, capsule->radius);
        addSphere(capsule->center + axis, capsule->radius);
    } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        for (const Vec3& p : mesh->mesh().positions)
            add(t.transformPoint(p));
    }
}

// The centre of the box around every collider of an object and its children; false when it has none.
bool collidersCentre(const GameObject& o, Vec3& centre) {
    Vec3 lo(0.0f), hi(0.0f);
    bool any = false;
    for (Collider* c : const_cast<GameObject&>(o).getComponentsInChildren<Collider>(true))
        growBounds(*c, lo, hi, any);
    if (any) centre = (lo + hi) * 0.5f;
    return any;
}

} // namespace

const AutomationDriver::Command AutomationDriver::kCommands[] = {
    {"ping", &AutomationDriver::ping},
    {"load", &AutomationDriver::load},
    {"step", &AutomationDriver::step},
    {"run", &AutomationDriver::run},
    {"time", &AutomationDriver::time},
    {"find", &AutomationDriver::find},
    {"query", &AutomationDriver::query},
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
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxLineBytes) return refuseLongLine();
    Json answer;
    // The parser and the values it builds recurse per level: deep nesting would exhaust the stack.
    if (nestingOf(line, kMaxNesting) > kMaxNesting) {
        Log::warning("Automation: refused a line nested deeper than " + std::to_string(kMaxNesting) +
                     " levels");
        return Json{{"ok", false}, {"error", "nested deeper than " + std::to_string(kMaxNesting) + " levels"}}
            .dump();
    }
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

void AutomationDriver::shutDown() {
    world_.applicationQuit(); // runs the callbacks only if nobody did yet
    if (Prefs* store = world_.findSystem<Prefs>()) store->save();
    world_.requestQuit();
}

// ---- Frames -----------------------------------------------------------------------------------

void AutomationDriver::runFrame() {
    if (hooks_.beforeFrame) hooks_.beforeFrame();
    world_.step();
    if (hooks_.afterFrame) hooks_.afterFrame();
    releaseTaps();
}

void AutomationDriver::stepFrames(int64_t frames) {
    for (int64_t i = 0; i < frames && !world_.quitRequested(); ++i) {
        if (hooks_.stopRequested && hooks_.stopRequested()) return;
        runFrame();
    }
}

void AutomationDriver::releaseTaps() {
    if (tapKeys_.empty() && !tapPointer_) return;
    Input& input = world_.system<Input>();
    for (int k : tapKeys_)
        input.injectKey(Key(k), false);
    tapKeys_.clear();
    if (tapPointer_) input.injectPointerButton(tapPointerPosition_, false);
    tapPointer_ = false;
}

// ---- Lookups ----------------------------------------------------------------------------------

namespace {

// Objects put out from one template share a name: in a path, "Name#2" is the second of the
// siblings called "Name" (in child order), "Name#3" the third; a plain name is the first.
struct Segment {
    std::string_view name;
    size_t occurrence = 1;
};

Segment parseSegment(std::string_view segment) {
    const size_t hash = segment.rfind('#');
    if (hash == std::string_view::npos || hash + 1 >= segment.size() || hash + 8 < segment.size())
        return {segment, 1};
    size_t occurrence = 0;
    for (char c : segment.substr(hash + 1)) {
        if (c < '0' || c > '9') return {segment, 1};
        occurrence = occurrence * 10 + size_t(c - '0');
    }
    if (occurrence < 1) return {segment, 1};
    return {segment.substr(0, hash), occurrence};
}

template <class Range, class NameOf> auto* nthNamed(const Range& range, Segment segment, NameOf nameOf) {
    size_t seen = 0;
    for (auto* item : range)
        if (nameOf(item) == segment.name && ++seen == segment.occurrence) return item;
    return static_cast<std::remove_reference_t<decltype(*range.begin())>>(nullptr);
}

GameObject* findAddressed(const World& world, std::string_view path) {
    if (GameObject* plain = world.find(path)) return plain; // a name that itself holds '#'
    if (path.find('#') == std::string_view::npos) return nullptr;
    size_t slash = path.find('/');
    GameObject* root = nthNamed(world.roots(), parseSegment(path.substr(0, slash)),
                                [](GameObject* o) -> std::string_view { return o->name(); });
    if (!root) return nullptr;
    Transform* current = &root->transform();
    while (slash != std::string_view::npos) {
        path = path.substr(slash + 1);
        slash = path.find('/');
        current = nthNamed(current->children(), parseSegment(path.substr(0, slash)),
                           [](Transform* t) -> std::string_view { return t->gameObject().name(); });
        if (!current) return nullptr;
    }
    return &current->gameObject();
}

// The path that `findAddressed` takes back to `o`: the plain path, with "#k" on every name that an
// earlier sibling of the same name would otherwise answer for.
std::string addressOf(const World& world, const GameObject& o) {
    std::string out;
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        const std::string& name = t->gameObject().name();
        size_t before = 0;
        if (const Transform* parent = t->parent()) {
            for (const Transform* sibling : parent->children()) {
                if (sibling == t) break;
                before += sibling->gameObject().name() == name;
            }
        } else {
            for (const GameObject* root : world.roots()) {
                if (root == &t->gameObject()) break;
                before += root->name() == name;
            }
        }
        std::string segment = before ? name + "#" + std::to_string(before + 1) : name;
        out = out.empty() ? segment : segment + "/" + out;
    }
    return out;
}

} // namespace

GameObject* AutomationDriver::lookUpObject(const Json& command, std::string& error) const {
    std::string path;
    if (!stringArg(command, "path", path, error)) return nullptr;
    GameObject* found = findAddressed(world_, path);
    if (!found) error = "no object at path '" + path + "'";
    return found;
}

Component* AutomationDriver::lookUpComponent(const Json& command, GameObject*& owner,
                                             std::string& error) const {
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
    stepFrames(1);
    return true;
}

bool AutomationDriver::step(const Json& command, Json&, std::string& error) {
    int64_t frames = 0;
    if (!frameCountArg(command, "frames", frames, error)) return false;
    stepFrames(frames);
    return true;
}

bool AutomationDriver::run(const Json& command, Json&, std::string& error) {
    double seconds = 0.0;
    if (!numberArg(command, "seconds", seconds, error)) return false;
    const double frameTime = world_.time().fixedFrameTime;
    // A hair under a whole frame still counts as that frame: 0.5 s at 1/60 s is 30 frames.
    const double frames = std::ceil(seconds / frameTime - 1e-6);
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

bool AutomationDriver::find(const Json& command, Json& answer, std::string& error) {
    GameObject* o = lookUpObject(command, error);
    if (!o) return false;
    Transform& t = o->transform();
    answer["active"] = o->activeSelf();
    answer["activeInHierarchy"] = o->activeInHierarchy();
    answer["position"] = vec3ToJson(t.position());
    answer["rotation"] = vec3ToJson(t.eulerAngles());
    answer["layer"] = world_.layers().layerToName(o->layer());
    answer["tag"] = o->tag();
    Json components = Json::array();
    for (const auto& c : o->components())
        components.push_back(c->typeName());
    answer["components"] = std::move(components);
    Json children = Json::array();
    for (Transform* child : t.children())
        children.push_back(child->gameObject().name());
    answer["children"] = std::move(children);
    return true;
}

bool AutomationDriver::query(const Json& command, Json& answer, std::string& error) {
    std::string type;
    if (!stringArg(command, "component", type, error)) return false;
    Json paths = Json::array();
    for (GameObject* o : world_.allObjects())
        if (o->findComponent(type)) paths.push_back(addressOf(world_, *o));
    answer["paths"] = std::move(paths);
    return true;
}

bool AutomationDriver::get(const Json& command, Json& answer, std::string& error) {
    GameObject* owner = nullptr;
    Component* c = lookUpComponent(command, owner, error);
    if (!c) return false;
    FieldList list;
    c->reflect(list);
    Json fields = Json::object();
    for (const FieldInfo& f : list.fields)
        fields[f.name] = f.get(f.address);
    answer["fields"] = std::move(fields);
    return true;
}

bool AutomationDriver::set(const Json& command, Json&, std::string& error) {
    GameObject* owner = nullptr;
    Component* c = lookUpComponent(command, owner, error);
    if (!c) return false;
    const Json* values = member(command, "fields");
    if (!values || !values->is_object() || values->empty()) {
        error = "argument 'fields' must be a non-empty object of field names and values";
        return false;
    }
    FieldList list;
    c->reflect(list);

    // Everything is checked before anything changes, so a refused set leaves the component as it was.
    struct Change {
        const FieldInfo* info;
        Json value;
        Json previous;
    };
    std::vector<Change> changes;
    for (auto it = values->begin(); it != values->end(); ++it) {
        const FieldInfo* info = list.find(it.key());
        if (!info) {
            error = "no field '" + it.key() + "' on " + c->typeName();
            return false;
        }
        Json value;
        if (!settableValue(*info, it.value(), value, error)) return false;
        changes.push_back({info, std::move(value), info->get(info->address)});
    }
    for (size_t i = 0; i < changes.size(); ++i) {
        const Change& change = changes[i];
        if (change.info->set(change.info->address, change.value) && fieldHolds(*change.info, change.value))
            continue;
        for (size_t j = 0; j <= i; ++j)
            changes[j].info->set(changes[j].info->address, changes[j].previous);
        error = std::string("field '") + change.info->name + "' cannot hold " + change.value.dump();
        return false;
    }
    return true;
}

bool AutomationDriver::call(const Json& command, Json& answer, std::string& error) {
    GameObject* owner = nullptr;
    Component* c = lookUpComponent(command, owner, error);
    if (!c) return false;
    std::string method;
    if (!stringArg(command, "method", method, error)) return false;
    const Json* args = member(command, "args");
    if (args && !args->is_array()) {
        error = "argument 'args' must be an array";
        return false;
    }
    Json result;
    if (!c->invokeBindable(method, args ? *args : Json::array(), result, error)) return false;
    answer["result"] = std::move(result);
    return true;
}

bool AutomationDriver::click(const Json& command, Json&, std::string& error) {
    GameObject* o = lookUpObject(command, error);
    if (!o) return false;
    if (!o->activeInHierarchy()) {
        error = "'" + o->path() + "' is not active";
        return false;
    }
    const RectTransform* rect = o->getComponent<RectTransform>();
    Vec2 centre(0.0f);
    if (rect && rect->canvas()) {
        centre = rect->localToScreen().apply(rect->rect().center());
    } else if (!screenPointOf(*o, centre, error)) {
        return false;
    }
    // The router decides what the press meets, as for a finger: whatever lies on top gets it.
    Input& input = world_.system<Input>();
    input.injectPointerButton(centre, true);
    stepFrames(1);
    input.injectPointerButton(centre, false);
    stepFrames(1);
    return true;
}

bool AutomationDriver::button(const Json& command, Json&, std::string& error) {
    std::string name;
    int action = 0;
    if (!stringArg(command, "name", name, error) ||
        !actionArg(command, {"press", "release", "tap"}, action, error))
        return false;
    VirtualControls& controls = world_.system<VirtualControls>();
    // The controls take one event per frame, so a tap's release reads on the frame after its press.
    if (action == 0 || action == 2) controls.press(name);
    if (action == 1 || action == 2) controls.release(name);
    return true;
}

bool AutomationDriver::key(const Json& command, Json&, std::string& error) {
    std::string name;
    int action = 0;
    if (!stringArg(command, "key", name, error)) return false;
    const Key k = keyFromName(name);
    if (k == Key::Unknown) {
        error = "unknown key '" + name + "'";
        return false;
    }
    if (!actionArg(command, {"down", "up", "tap"}, action, error)) return false;
    Input& input = world_.system<Input>();
    input.injectKey(k, action != 1);
    if (action == 2) tapKeys_.push_back(int(k));
    return true;
}

bool AutomationDriver::pointer(const Json& command, Json&, std::string& error) {
    double x = 0.0, y = 0.0;
    int action = 0;
    if (!numberArg(command, "x", x, error) || !numberArg(command, "y", y, error) ||
        !actionArg(command, {"down", "up", "tap", "move"}, action, error))
        return false;
    const Vec2 at{float(x), float(y)};
    if (action == 3) { // a finger moving while it is down, or the mouse moving
        world_.system<Input>().injectPointerMove(at);
        return true;
    }
    world_.system<Input>().injectPointerButton(at, action != 1);
    if (action == 2) {
        tapPointer_ = true;
        tapPointerPosition_ = at;
    }
    return true;
}

bool AutomationDriver::aim(const Json& command, Json& answer, std::string& error) {
    GameObject* target = lookUpObject(command, error);
    if (!target) return false;
    double distance = 1.2;
    if (member(command, "distance") &&
        (!numberArg(command, "distance", distance, error) || distance <= 0.0)) {
        if (error.empty()) error = "argument 'distance' must be above 0";
        return false;
    }
    Vec3 centre(0.0f);
    if (!collidersCentre(*target, centre)) {
        error = "no collider on '" + target->path() + "'";
        return false;
    }

    // The player: the walking controller, else whatever carries the drawing camera.
    FirstPersonController* walker = world_.findFirst<FirstPersonController>();
    Camera* camera = walker ? walker->camera() : Camera::main(world_);
    if (!camera) {
        error = "no player camera to aim";
        return false;
    }
    Transform& body = walker ? walker->transform() : camera->transform().root();
    const Vec3 eye = camera->transform().position();
    const Vec3 eyeOnBody = glm::inverse(body.rotation()) * (eye - body.position());

    // Stand on the player's side of the centre at the body's own height, as close to `distance`
    // as that height allows while the camera can still tilt to the centre.
    Vec3 away = eye - centre;
    away.y = 0.0f;
    if (glm::length(away) < 1e-4f) away = -Vec3(body.forward().x, 0.0f, body.forward().z);
    if (glm::length(away) < 1e-4f) away = Vec3(0.0f, 0.0f, -1.0f);
    away = glm::normalize(away);
    const float drop = eye.y - centre.y;
    const float maxPitch = (walker ? walker->maxPitch : 89.0f) - 1.0f;
    const float d = float(distance);
    float across = d * d > drop * drop ? std::sqrt(d * d - drop * drop) : 0.0f;
    across = std::max(across, std::fabs(drop) / std::tan(std::max(maxPitch, 1.0f) * math::kDegToRad));

    // The player's side first; when something stands between that spot and the target (a wall,
    // goods on a shelf, the shelf around its price tag), the first side round the target with a
    // clear line of sight, so what the player then focuses is the target itself. The body must
    // stand clear as well: a capsule put inside a box on the floor throws the box away at the
    // next physics step, and one put inside a shelf is lifted on top of it. Where no side is clear
    // at that distance, the search steps further out.
    auto bodyClear = [&](Vec3 feet) {
        if (!walker) return true;
        const float r = walker->radius;
        const Vec3 bottom = feet + Vec3(0.0f, r + kBodyLift, 0.0f);
        const Vec3 top = feet + Vec3(0.0f, std::max(walker->height - r, r + kBodyLift), 0.0f);
        return !world_.system<Physics>().checkCapsule(bottom, top, r, walker->collisionMask, &body);
    };
    auto eyeAt = [&](float degrees, float out) {
        const Vec3 side = math::fromEuler(Vec3(0.0f, degrees, 0.0f)) * away;
        return Vec3(centre.x, eye.y, centre.z) + side * out;
    };
    auto feetFor = [&](Vec3 eyeSpot) {
        const Vec3 look = centre - eyeSpot;
        const Quat yawOnly = math::fromEuler(Vec3(0.0f, std::atan2(look.x, look.z) * math::kRadToDeg, 0.0f));
        return eyeSpot - yawOnly * eyeOnBody;
    };
    Vec3 newEye = eyeAt(0.0f, across);
    bool placed = false, sighted = false;
    for (int further = 0; further <= kAimStepsOut && !placed; ++further) {
        const float out = across + float(further) * kAimStepOut;
        for (int turn = 0; turn < 12; ++turn) {
            const float degrees = float((turn + 1) / 2) * 30.0f * (turn % 2 ? 1.0f : -1.0f);
            const Vec3 candidate = eyeAt(degrees, out);
            if (!clearSight(candidate, centre, *target, body)) continue;
            if (!sighted && further == 0) newEye = candidate, sighted = true; // the best without room
            if (!bodyClear(feetFor(candidate))) continue;
            newEye = candidate;
            placed = true;
            break;
        }
    }
    const Vec3 flat = Vec3(centre.x, eye.y, centre.z) - newEye;
    across = glm::length(Vec2(flat.x, flat.z));

    const Vec3 look = centre - newEye;
    const float yaw = std::atan2(look.x, look.z) * math::kRadToDeg;
    const float pitch = std::atan2(-look.y, across) * math::kRadToDeg; // positive looks down
    const Quat yawOnly = math::fromEuler(Vec3(0.0f, yaw, 0.0f));
    const Vec3 feet = newEye - yawOnly * eyeOnBody;
    if (walker) {
        walker->teleport(feet, math::fromEuler(Vec3(pitch, yaw, 0.0f)));
    } else {
        body.setPositionAndRotation(feet, yawOnly);
        camera->transform().setRotation(math::fromEuler(Vec3(pitch, yaw, 0.0f)));
    }
    const GameObject* focused = hooks_.focused ? hooks_.focused() : nullptr;
    answer["focus"] = focused ? Json(addressOf(world_, *focused)) : Json();
    return true;
}

// A 3D object is tapped where the drawing camera sees the centre of its colliders, as a player
// taps goods on the counter.
bool AutomationDriver::screenPointOf(const GameObject& o, Vec2& pixel, std::string& error) {
    Vec3 centre(0.0f);
    if (!collidersCentre(o, centre)) {
        error = "'" + o.path() + "' is not a UI element on a canvas, nor an object with a collider";
        return false;
    }
    const Camera* camera = Camera::main(world_);
    if (!camera) {
        error = "no camera draws '" + o.path() + "'";
        return false;
    }
    const Vec3 onScreen = camera->worldToScreenPoint(centre);
    if (!(onScreen.z > 0.0f)) {
        error = "'" + o.path() + "' is behind the camera";
        return false;
    }
    pixel = Vec2(onScreen.x, onScreen.y);
    return true;
}

bool AutomationDriver::clearSight(Vec3 from, Vec3 to, const GameObject& target, const Transform& player) {
    const Vec3 line = to - from;
    const float length = glm::length(line);
    if (length < 1e-4f) return true;
    std::vector<RaycastHit> hits;
    world_.system<Physics>().raycastAll(from, line / length, length, Physics::kDefaultRaycastLayers, hits);
    for (const RaycastHit& hit : hits) {
        const GameObject* o = hit.gameObject.get();
        if (!o) continue;
        const Transform& t = o->transform();
        if (&t == &player || t.isChildOf(player)) continue; // the player's own body and what it carries
        return &t == &target.transform() || t.isChildOf(target.transform());
    }
    return true;
}

bool AutomationDriver::text(const Json& command, Json& answer, std::string& error) {
    GameObject* o = lookUpObject(command, error);
    if (!o) return false;
    const Label* label = o->getComponent<Label>();
    if (!label) {
        error = "no Label on '" + o->path() + "'";
        return false;
    }
    answer["text"] = label->text;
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
    shutDown();
    finished_ = true;
    return true;
}

bool AutomationDriver::screenshot(const Json& command, Json&, std::string& error) {
    std::string file;
    if (!stringArg(command, "file", file, error)) return false;
    if (!hooks_.screenshot) {
        error = "screenshot needs a window; this run is headless";
        return false;
    }
    return hooks_.screenshot(file, error);
}

// Where a thing of the world shows on the screen, for a tap on it with `pointer`: the centre of its
// colliders (its position when it has none) through the camera that draws.
bool AutomationDriver::screenpoint(const Json& command, Json& answer, std::string& error) {
    GameObject* target = lookUpObject(command, error);
    if (!target) return false;
    // An element of a canvas: the centre of its rectangle on screen, and the rectangle.
    if (const RectTransform* rect = target->getComponent<RectTransform>(); rect && rect->canvas()) {
        const Vec4 area = rect->screenRect();
        answer["x"] = area.x + area.z * 0.5f;
        answer["y"] = area.y + area.w * 0.5f;
        answer["rect"] = {{"x", area.x}, {"y", area.y}, {"width", area.z}, {"height", area.w}};
        answer["inFront"] = true;
        return true;
    }
    Camera* camera = Camera::main(world_);
    if (!camera) {
        error = "no camera draws";
        return false;
    }
    Vec3 centre = target->transform().position();
    collidersCentre(*target, centre);
    const Vec3 point = camera->worldToScreenPoint(centre);
    answer["x"] = point.x;
    answer["y"] = point.y;
    answer["inFront"] = point.z > camera->nearClipPlane;
    return true;
}

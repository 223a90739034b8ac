// AutomationDriver.h — the automation protocol: one JSON command in, one JSON answer out, against a
// running world. The program's stdin/stdout loop (--drive) and tests feed it the same lines.
//
// Every answer is a single line: {"ok":true,...} or {"ok":false,"error":"..."}. A malformed command
// (not JSON, not an object, unknown cmd, missing or mistyped argument, unknown path, component,
// field or method) is answered with an error and changes nothing. The frame advances only on
// step, run, load and click, with the world's fixed frame time. The command set only ever grows:
// outside tests and tools depend on the names of commands, arguments and answer members.
#pragma once
#include "platform/Fields.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Component;
class GameObject;
class SceneManager;
class Transform;
class World;

class AutomationDriver {
public:
    // What the program around the driver provides; all optional.
    struct Hooks {
        SceneManager* scenes = nullptr; // loads scenes; the world's own scene manager when null
        // Around every frame the driver runs (a window pumps its events and shows the frame).
        std::function<void()> beforeFrame;
        std::function<void()> afterFrame;
        // Writes the last drawn frame to a PNG file; set only when there is a window.
        std::function<bool(const std::string& file, std::string& error)> screenshot;
        // True when the program was asked to stop: a long step ends after the frame under way.
        std::function<bool()> stopRequested;
        // What the player looks at and would use now (the game's focus), for `aim`'s answer.
        std::function<GameObject*()> focused;
        // A command that changes the world other than through the input queue (set, call, aim,
        // button, load), just before it is carried out: a recording keeps it at its frame.
        std::function<void(const Json& command)> changesWorld;
    };

    // Limits on what a client may send: longer lines and deeper nesting are refused.
    static constexpr size_t kMaxLineBytes = size_t(8) << 20;
    static constexpr int kMaxNesting = 64;

    // A world on the real clock is switched to frames of 1/60 s: driven runs are reproducible.
    explicit AutomationDriver(World& world);
    AutomationDriver(World& world, Hooks hooks);

    // Answers one command line (without its newline); the answer has no newline either.
    std::string handleLine(std::string_view line);
    // The answer to a line that was longer than kMaxLineBytes (the reader skipped it).
    std::string refuseLongLine();
    // The same on parsed JSON, for callers that build commands in code.
    Json handleCommand(const Json& command);
    // A recorded command that changes the world, carried out again between two frames: as
    // handleCommand, but a `load` runs no frame of its own (the recording holds that frame).
    Json applyRecorded(const Json& command);
    // Whether a command changes the world other than through the input queue.
    static bool changesWorld(std::string_view cmd);

    // A quit command was answered (or the game asked to quit): the program should exit with
    // exitStatus() and send no further commands.
    bool finished() const { return finished_; }
    int exitStatus() const { return 0; }
    // Runs the quit callbacks (unless something already did) and flushes the preference store, as
    // quit does; the loop calls it when standard input ends, so a closed pipe loses nothing.
    void shutDown();

    // The command names, in the order of the protocol's table.
    static std::vector<std::string> commandNames();

private:
    using Handler = bool (AutomationDriver::*)(const Json& command, Json& answer, std::string& error);
    struct Command {
        const char* name;
        Handler handler;
    };
    static const Command kCommands[];

    // Commands
    bool ping(const Json& command, Json& answer, std::string& error);
    bool load(const Json& command, Json& answer, std::string& error);
    bool step(const Json& command, Json& answer, std::string& error);
    bool run(const Json& command, Json& answer, std::string& error);
    bool time(const Json& command, Json& answer, std::string& error);
    bool find(const Json& command, Json& answer, std::string& error);
    bool query(const Json& command, Json& answer, std::string& error);
    bool inspect(const Json& command, Json& answer, std::string& error);
    bool get(const Json& command, Json& answer, std::string& error);
    bool set(const Json& command, Json& answer, std::string& error);
    bool call(const Json& command, Json& answer, std::string& error);
    bool click(const Json& command, Json& answer, std::string& error);
    bool button(const Json& command, Json& answer, std::string& error);
    bool key(const Json& command, Json& answer, std::string& error);
    bool pointer(const Json& command, Json& answer, std::string& error);
    bool aim(const Json& command, Json& answer, std::string& error);
    // The pixel (from the top-left) where the drawing camera sees the centre of `o`'s colliders.
    bool screenPointOf(const GameObject& o, Vec2& pixel, std::string& error);
    // Nothing but the player (and what it carries) stands between `from` and the target.
    bool clearSight(Vec3 from, Vec3 to, const GameObject& target, const Transform& player);
    bool text(const Json& command, Json& answer, std::string& error);
    bool prefs(const Json& command, Json& answer, std::string& error);
    bool events(const Json& command, Json& answer, std::string& error);
    bool log(const Json& command, Json& answer, std::string& error);
    bool pause(const Json& command, Json& answer, std::string& error);
    bool resume(const Json& command, Json& answer, std::string& error);
    bool quit(const Json& command, Json& answer, std::string& error);
    bool screenshot(const Json& command, Json& answer, std::string& error);
    bool screenpoint(const Json& command, Json& answer, std::string& error);

    // Frames: run one by one so the second half of a tap lands one frame after the first.
    void runFrame();
    void stepFrames(int64_t frames);
    void releaseTaps();

    // Lookups shared by the commands
    GameObject* lookUpObject(const Json& command, std::string& error) const;
    Component* lookUpComponent(const Json& command, GameObject*& owner, std::string& error) const;

    World& world_;
    Hooks hooks_;
    bool finished_ = false;
    bool replaying_ = false; // applyRecorded: frames are the recording's, not the command's

    // Second halves of taps, sent after the next frame has run
    std::vector<int> tapKeys_;
    std::vector<int> tapMouse_; // mouse buttons (MouseButton) tapped: released with the keys
    bool tapPointer_ = false;
    Vec2 tapPointerPosition_{0.0f};
};

#include "platform/replay/ReplayRecorder.h"

#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {
template <class T> uint64_t mix(uint64_t hash, const T& value) {
    return replay::fnv1a(&value, sizeof value, hash);
}
} // namespace

void ReplayRecorder::addPart(std::string name, std::function<uint64_t()> value) {
    parts_.emplace_back(std::move(name), std::move(value));
}

std::vector<std::string> ReplayRecorder::partNames() const {
    std::vector<std::string> names{"objects", "transforms"};
    for (const auto& part : parts_)
        names.push_back(part.first);
    return names;
}

bool ReplayRecorder::record(const std::string& path, replay::Recording start, std::string& error) {
    start.parts = partNames();
    if (!writer_.open(path, start, error)) return false;
    mode_ = Mode::Recording;
    frame_ = 0;
    actions_.clear();
    return true;
}

void ReplayRecorder::check(replay::Recording recording) {
    expected_ = std::move(recording);
    mode_ = Mode::Checking;
    frame_ = 0;
    nextHash_ = 0;
    actions_.clear();
    if (expected_.parts != partNames()) diverged(0, "the state hash has other parts");
}

void ReplayRecorder::play(replay::Recording recording) {
    check(std::move(recording));
    mode_ = Mode::Playing;
}

void ReplayRecorder::commandApplied(const std::string& command) {
    if ((mode_ == Mode::Recording || mode_ == Mode::Checking) && !applying_)
        actions_.push_back({replay::Action::Command, command});
}

void ReplayRecorder::saveCopy(std::string path, std::function<void(bool, const std::string&)> done) {
    if (mode_ != Mode::Recording) {
        if (done) done(false, "nothing is being recorded");
        return;
    }
    copyPath_ = std::move(path);
    copyDone_ = std::move(done);
}

void ReplayRecorder::onApplicationPause(bool paused) {
    // A pause inside a frame (an advert's) is the game's own and comes again on replay.
    if ((mode_ == Mode::Recording || mode_ == Mode::Checking) && !applying_ && !inFrame_)
        actions_.push_back({paused ? replay::Action::Paused : replay::Action::Resumed, {}});
}

namespace {
void apply(World& world, const std::vector<replay::Action>& actions,
           const std::function<void(const std::string&)>& applyCommand) {
    for (const replay::Action& a : actions) {
        if (a.kind == replay::Action::Command) {
            if (applyCommand) applyCommand(a.command);
        } else {
            world.applicationPause(a.kind == replay::Action::Paused);
        }
        if (world.quitRequested()) return;
    }
}
} // namespace

bool ReplayRecorder::beforeFrame() {
    if (mode_ != Mode::Playing || world_.quitRequested()) return false;
    applying_ = true;
    if (frame_ >= expected_.frames.size()) {
        apply(world_, expected_.trailing, applyCommand);
        expected_.trailing.clear();
        applying_ = false;
        // A copy cut from a running session ended between two frames, not after a quit.
        if (expected_.option("cut") == "1") finish();
        return false;
    }
    const replay::FrameInput& next = expected_.frames[frame_];
    apply(world_, next.actions, applyCommand);
    applying_ = false;
    world_.supplyFrameTime(next.dt);
    return !world_.quitRequested();
}

// The queue as the input system will take it, the window's size, the pad as fed, the clock.
void ReplayRecorder::readInput(replay::FrameInput& f) const {
    const Input& input = const_cast<World&>(world_).system<Input>();
    const Screen& screen = const_cast<World&>(world_).system<Screen>();
    const Gamepad& pad = const_cast<World&>(world_).system<Gamepad>();
    const InputQueue& q = input.queued();
    f.dt = world_.rawFrameTime();
    f.width = screen.width;
    f.height = screen.height;
    f.keys.clear();
    for (const InputQueue::KeyEvent& k : q.keys)
        f.keys.push_back({uint8_t(k.key), k.down});
    f.pointerX = q.pointer.x;
    f.pointerY = q.pointer.y;
    f.buttons.assign(q.buttons.begin(), q.buttons.end());
    f.mouse.clear();
    for (const InputQueue::MouseEvent& m : q.mouse)
        f.mouse.push_back({uint8_t(m.button), m.down});
    f.scroll = q.scroll;
    f.lookX = q.look.x;
    f.lookY = q.look.y;
    f.text = q.text;
    f.touches.clear();
    for (const InputQueue::TouchEvent& t : q.touches)
        f.touches.push_back({int32_t(t.id), t.position.x, t.position.y, uint8_t(t.kind)});
    for (int a = 0; a < int(PadAxis::Count); ++a)
        f.padAxes[a] = pad.axis(PadAxis(a));
    f.padButtons = 0;
    for (int b = 0; b < int(PadButton::Count); ++b)
        if (pad.held(PadButton(b))) f.padButtons |= uint16_t(1u << b);
}

replay::FrameInput ReplayRecorder::currentInput() const {
    replay::FrameInput f;
    readInput(f);
    return f;
}

namespace {
bool finite(float x, float y) {
    return std::isfinite(x) && std::isfinite(y);
}
} // namespace

// The recorded frame in place of what the devices sent; a value no device sends (a key out of
// the table, a NaN) is dropped as the input system's own feeding drops it.
void ReplayRecorder::feed(const replay::FrameInput& f) {
    Input& input = world_.system<Input>();
    InputQueue& q = input.queued();
    live_.keys.swap(q.keys);
    live_.buttons.swap(q.buttons);
    live_.mouse.swap(q.mouse);
    live_.touches.swap(q.touches);
    live_.text.swap(q.text);
    live_.pointer = q.pointer;
    live_.scroll = q.scroll;
    live_.look = q.look;
    q.keys.clear();
    for (const replay::FrameInput::KeyEvent& k : f.keys)
        if (k.key > uint8_t(Key::Unknown) && k.key < uint8_t(Key::Count))
            q.keys.push_back({Key(k.key), k.down});
    if (finite(f.pointerX, f.pointerY)) q.pointer = Vec2(f.pointerX, f.pointerY);
    q.buttons.assign(f.buttons.begin(), f.buttons.end());
    q.mouse.clear();
    for (const replay::FrameInput::KeyEvent& m : f.mouse)
        if (m.key < uint8_t(MouseButton::Count)) q.mouse.push_back({MouseButton(m.key), m.down});
    q.scroll = std::isfinite(f.scroll) ? f.scroll : 0.0f;
    q.look = finite(f.lookX, f.lookY) ? Vec2(f.lookX, f.lookY) : Vec2(0.0f);
    q.text = f.text;
    q.touches.clear();
    for (const replay::FrameInput::TouchEvent& t : f.touches)
        if (finite(t.x, t.y)) q.touches.push_back({t.id, Vec2(t.x, t.y), InputQueue::TouchKind(t.kind)});
    Screen& screen = world_.system<Screen>();
    if (f.width > 0 && f.height > 0) screen.width = f.width, screen.height = f.height;
    Gamepad& pad = world_.system<Gamepad>();
    for (int a = 0; a < int(PadAxis::Count); ++a)
        pad.setAxis(PadAxis(a), f.padAxes[a]);
    for (int b = 0; b < int(PadButton::Count); ++b)
        pad.setButton(PadButton(b), (f.padButtons >> b) & 1u);
}

replay::StateHash ReplayRecorder::currentHash() const {
    replay::StateHash h;
    h.frame = frame_;
    uint64_t objects = replay::fnv1a(nullptr, 0), transforms = objects;
    for (GameObject* object : world_.allObjects()) {
        objects = replay::mixWords(object->name().data(), object->name().size(), objects);
        objects = mix(objects, object->activeSelf());
        // The local pose: a moved parent shows in its own, and no world matrix is composed.
        const Vec3 p = object->transform().localPosition();
        const Quat q = object->transform().localRotation();
        const float pose[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        transforms = replay::mixWords(pose, sizeof pose, transforms);
    }
    h.values = {objects, transforms};
    for (const auto& part : parts_)
        h.values.push_back(part.second());
    return h;
}

void ReplayRecorder::diverged(uint32_t frame, const std::string& part) {
    if (!divergence_.empty()) return;
    // Thousands grouped, as the player reads frame counts
    std::string digits = std::to_string(frame), grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    divergence_ = "Replay diverged at frame " + grouped + ": " + part;
    world_.requestQuit(); // what follows a difference says nothing more
}

void ReplayRecorder::onInput() {
    if (mode_ == Mode::Off) return;
    inFrame_ = true;
    if (mode_ == Mode::Playing) {
        if (frame_ < expected_.frames.size()) feed(expected_.frames[frame_]);
        return;
    }
    readInput(input_);
    input_.actions.swap(actions_);
    actions_.clear();
    if (mode_ == Mode::Recording) {
        if (sizeLimit > 0 && writer_.size() >= sizeLimit) {
            Log::warning("Replay: the recording reached its bound of " + std::to_string(sizeLimit >> 20) +
                         " MB at frame " + std::to_string(frame_) + "; what follows is not recorded");
            // The file becomes a finished copy of what it holds, ended between two frames.
            replay::StateHash h = currentHash();
            h.frame = frame_;
            const std::string path = writer_.path(), cut = path + ".cut";
            std::string error;
            const bool copied = writer_.saveCopy(cut, {{"cut", "1"}}, h, error);
            writer_.close();
            std::error_code renamed;
            if (copied) std::filesystem::rename(cut, path, renamed);
            if (!copied || renamed)
                Log::warning("Replay: the recording could not be ended: " + error + renamed.message());
            mode_ = Mode::Off;
            return;
        }
        writer_.frame(input_);
    } else if (frame_ >= expected_.frames.size()) {
        diverged(frame_, "the run is longer than the recording");
    } else if (!(expected_.frames[frame_] == input_)) {
        diverged(frame_, expected_.frames[frame_].actions == input_.actions ? "input" : "automation command");
    }
}

void ReplayRecorder::onEndOfFrame() {
    if (mode_ == Mode::Off) return;
    inFrame_ = false;
    const uint32_t frame = frame_++;
    if (!copyPath_.empty()) {
        replay::StateHash h = currentHash();
        h.frame = frame_;
        std::string error;
        const bool written =
            mode_ == Mode::Recording && writer_.saveCopy(copyPath_, {{"cut", "1"}}, h, error);
        copyPath_.clear();
        if (auto done = std::move(copyDone_)) done(written, written ? std::string() : error);
        copyDone_ = nullptr;
    }
    if ((frame + 1) % kHashEvery != 0) return;
    replay::StateHash h = currentHash();
    h.frame = frame;
    if (mode_ == Mode::Recording) {
        writer_.hash(h);
        return;
    }
    while (nextHash_ < expected_.hashes.size() && expected_.hashes[nextHash_].frame < frame)
        ++nextHash_;
    if (nextHash_ >= expected_.hashes.size() || expected_.hashes[nextHash_].frame != frame) return;
    const replay::StateHash& want = expected_.hashes[nextHash_];
    for (size_t i = 0; i < h.values.size() && i < want.values.size(); ++i)
        if (h.values[i] != want.values[i]) {
            diverged(frame, expected_.parts[i]);
            break;
        }
}

void ReplayRecorder::finish() {
    replay::StateHash h = currentHash();
    h.frame = frame_;
    if (mode_ == Mode::Recording) {
        writer_.finish(frame_, h, actions_);
    } else if (mode_ == Mode::Checking || mode_ == Mode::Playing) {
        if (mode_ == Mode::Checking && actions_ != expected_.trailing) diverged(frame_, "automation command");
        if (frame_ != expected_.frames.size())
            diverged(frame_, "the run ended at another frame than the recording");
        for (size_t i = 0; i < h.values.size() && i < expected_.finalHash.values.size(); ++i)
            if (h.values[i] != expected_.finalHash.values[i]) {
                diverged(frame_, expected_.parts[i]);
                break;
            }
    }
    mode_ = Mode::Off;
}

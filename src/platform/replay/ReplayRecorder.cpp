#include "platform/replay/ReplayRecorder.h"

#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"

#include <cstring>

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
    return true;
}

void ReplayRecorder::check(replay::Recording recording) {
    expected_ = std::move(recording);
    mode_ = Mode::Checking;
    frame_ = 0;
    nextHash_ = 0;
    if (expected_.parts != partNames()) diverged(0, "the state hash has other parts");
}

replay::FrameInput ReplayRecorder::currentInput() const {
    replay::FrameInput f;
    const Input& input = const_cast<World&>(world_).system<Input>();
    const Screen& screen = const_cast<World&>(world_).system<Screen>();
    const Gamepad& pad = const_cast<World&>(world_).system<Gamepad>();
    f.dt = world_.time().unscaledDeltaTime;
    f.width = screen.width;
    f.height = screen.height;
    static_assert(size_t(Key::Count) <= 64, "a frame keeps the held keys in 64 bits");
    const auto& held = input.heldKeys();
    for (size_t k = 0; k < held.size(); ++k)
        f.keysHeld |= uint64_t(held[k]) << k;
    f.pointerX = input.pointerPosition().x;
    f.pointerY = input.pointerPosition().y;
    f.scroll = input.scrollDelta();
    f.lookX = input.mouseLookDelta().x;
    f.lookY = input.mouseLookDelta().y;
    f.pointerHeld = input.pointerHeld() ? 1 : 0;
    for (int b = 0; b < int(PadButton::Count); ++b)
        if (pad.held(PadButton(b))) f.padButtons |= uint16_t(1u << b);
    f.padX = pad.pointer().x;
    f.padY = pad.pointer().y;
    return f;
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
    const replay::FrameInput input = currentInput();
    if (mode_ == Mode::Recording) {
        writer_.frame(input);
    } else if (frame_ >= expected_.frames.size()) {
        diverged(frame_, "the run is longer than the recording");
    } else if (!(expected_.frames[frame_] == input)) {
        diverged(frame_, "input");
    }
}

void ReplayRecorder::onEndOfFrame() {
    if (mode_ == Mode::Off) return;
    const uint32_t frame = frame_++;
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
        writer_.finish(frame_, h);
    } else if (mode_ == Mode::Checking) {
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

// ReplayRecorder.h — records a run's inputs and state hashes to a replay file, or checks a replayed
// run against one and names the first frame that differs.
//
// It reads the frame's inputs after the input systems applied them, and hashes the world's state
// (objects, transforms, and the parts the game adds, such as the balance) every kHashEvery frames
// at the end of the frame.
#pragma once
#include "platform/WorldSystem.h"
#include "platform/replay/ReplayFile.h"

#include <functional>
#include <string>
#include <vector>

class World;

class ReplayRecorder final : public WorldSystem {
public:
    // Ten seconds at 60 frames a second: a hash walks every object (about 80 µs in the stocked
    // store), and this keeps it near 1 % of a headless frame (bench/replay_bench).
    static constexpr int kHashEvery = 600;
    explicit ReplayRecorder(World& world) : world_(world) {}

    // Parts of the state hash beyond the engine's own "objects" and "transforms"; add before
    // record() or check().
    void addPart(std::string name, std::function<uint64_t()> value);
    std::vector<std::string> partNames() const;

    // Starts writing `path`; `start` holds the build, seed, options and saved state.
    bool record(const std::string& path, replay::Recording start, std::string& error);
    // Compares each frame with `recording` from now on.
    void check(replay::Recording recording);
    // Writes the end block, or checks the final hash; call once the run is over.
    void finish();

    // The first difference a check found, as "Replay diverged at frame N: part"; empty when none.
    const std::string& divergence() const { return divergence_; }

    replay::FrameInput currentInput() const;
    replay::StateHash currentHash() const;

    void onInput() override;
    void onEndOfFrame() override;
    int frameOrder() const override { return -90; } // after Input and Gamepad

private:
    void diverged(uint32_t frame, const std::string& part);

    World& world_;
    std::vector<std::pair<std::string, std::function<uint64_t()>>> parts_;
    enum class Mode { Off, Recording, Checking } mode_ = Mode::Off;
    replay::Writer writer_;
    replay::Recording expected_;
    size_t nextHash_ = 0;
    uint32_t frame_ = 0; // frames seen since record() or check()
    std::string divergence_;
};

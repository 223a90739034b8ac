// ReplayRecorder.h — records a run's inputs and state hashes to a replay file, plays a recording's
// inputs back in place of the devices, or checks a run that makes its own inputs again (the
// autoplay bot) against one, and names the first frame that differs.
//
// It takes the frame's inputs just before the input system applies them: the input queue, the
// window's size, the game pad as fed and the clock's reading, with the actions (automation
// commands, pause and resume) that came since the frame before. It hashes the world's state
// (objects, transforms, and the parts the game adds, such as the balance) every kHashEvery frames
// at the end of the frame.
#pragma once
#include "platform/WorldSystem.h"
#include "platform/input/Input.h"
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
    // record(), check() or play().
    void addPart(std::string name, std::function<uint64_t()> value);
    std::vector<std::string> partNames() const;

    // Starts writing `path`; `start` holds the build, seed, options and saved state.
    bool record(const std::string& path, replay::Recording start, std::string& error);
    // A run that makes its inputs again: each frame's inputs and actions are compared with the
    // recording's, and the state hashes too.
    void check(replay::Recording recording);
    // Plays the recording back: each frame takes the recorded inputs instead of what the devices
    // sent, and the state hashes are compared. The caller runs the frames: beforeFrame() before
    // each one, until it answers false.
    void play(replay::Recording recording);
    // Carries out a recorded automation command (JSON) between two frames; set before play().
    std::function<void(const std::string& command)> applyCommand;
    // Puts the next frame's actions in place and its clock reading; false once every recorded
    // frame ran (the actions after the last one are then carried out).
    bool beforeFrame();
    // Writes the end block, or checks the final hash; call once the run is over.
    void finish();

    // Recording and checking: an automation command that changes the world other than through
    // input, just before it is carried out.
    void commandApplied(const std::string& command);

    // Recording: the file's bound in bytes (0: none). A recording that reaches it ends there with
    // its end block, and what follows is not recorded.
    size_t sizeLimit = 0;
    bool recording() const { return mode_ == Mode::Recording; }
    // Recording: at the end of this frame, a finished copy of the frames so far goes to `path`
    // (the recording itself goes on); `done` hears whether it was written, with the reason if not.
    void saveCopy(std::string path, std::function<void(bool written, const std::string& error)> done);

    // The first difference a check found, as "Replay diverged at frame N: part"; empty when none.
    const std::string& divergence() const { return divergence_; }
    // While playing: frames run and frames recorded, and what the devices sent this frame (which
    // the recording's inputs stood in for).
    uint32_t framesRun() const { return frame_; }
    uint32_t framesRecorded() const { return uint32_t(expected_.frames.size()); }
    const InputQueue& liveInput() const { return live_; }

    replay::FrameInput currentInput() const;
    replay::StateHash currentHash() const;

    void onInput() override;
    void onEndOfFrame() override;
    void onApplicationPause(bool paused) override;
    int frameOrder() const override { return -101; } // before Input takes its queue

private:
    void readInput(replay::FrameInput& into) const;
    void feed(const replay::FrameInput& recorded);
    void diverged(uint32_t frame, const std::string& part);

    World& world_;
    std::vector<std::pair<std::string, std::function<uint64_t()>>> parts_;
    enum class Mode { Off, Recording, Checking, Playing } mode_ = Mode::Off;
    replay::Writer writer_;
    replay::Recording expected_;
    size_t nextHash_ = 0;
    uint32_t frame_ = 0; // frames seen since record(), check() or play()
    std::string divergence_;
    // Actions since the frame before (recording, checking); the frame being read (kept for its room)
    std::vector<replay::Action> actions_;
    replay::FrameInput input_;
    InputQueue live_;
    bool applying_ = false; // carrying out a recorded action: it is not an action of its own
    bool inFrame_ = false;  // between this frame's input and its end
    std::string copyPath_;  // a copy asked for at the end of this frame
    std::function<void(bool, const std::string&)> copyDone_;
};

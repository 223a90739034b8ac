// Replay.h — --record FILE and --replay FILE: the start is written (or taken from the file), the
// run's frames are recorded (or played back and checked), and a replay runs on a copy of the saved
// state in a temporary folder, never in the player's data folder.
#pragma once
#include "app/AppOptions.h"
#include "app/Driver.h"
#include "platform/automation/AutomationDriver.h"

#include <filesystem>
#include <optional>
#include <string>

class SceneManager;
class World;

namespace replayrun {
inline constexpr int kRefused = 2;  // the file could not be read, or is from another build
inline constexpr int kDiverged = 4; // the replayed run differs from the recording

// With --replay: reads the file and rewrites `options` to the recorded run's, its data folder a
// fresh temporary one. An exit status (kRefused, message written) when it cannot replay.
std::optional<int> prepare(AppOptions& options);
// After the preference store opened: writes the start of the recording, or puts the recorded
// saved state in place and begins checking. An exit status when it cannot.
std::optional<int> begin(World& world, const AppOptions& options);
// A recording of a driven or windowed run is played back from its inputs: the frames are the
// recording's, with its commands carried out between them.
bool playing(const AppOptions& options);
int play(World& world, SceneManager& scenes, const DriverWindow& window);
// Recording or checking: the commands that change the world reach the recorder.
void recordCommands(AutomationDriver::Hooks& hooks, World& world);
// After the run: the end block, or the check's verdict (kDiverged, message written) and the
// temporary folder removed. Returns the status to exit with.
int end(World& world, const AppOptions& options, int status);
} // namespace replayrun

// BugReportReplay.h — the pause panel's "Save a replay for a bug report": the session's recording
// so far, finished as a file of its own in the data folder's "replays" folder, and a line that
// says where it went (or why it did not).
#pragma once
#include <functional>
#include <string>

class World;

namespace bugreport {
inline constexpr const char* kButtonText = "Save a replay for a bug report";
inline constexpr const char* kFolder = "replays"; // under the data folder

// Writes the copy at the end of this frame, then tells `show` the line to show.
void saveReplay(World& world, std::function<void(const std::string& line)> show);
} // namespace bugreport

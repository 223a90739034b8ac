// ReplayFile.h — the recording of a run: what it started from (build, seed, options, the saved
// state) and, frame by frame, the inputs it read, with a hash of the world's state now and then.
//
// On disk: the magic "SKREPLAY", the format version, then blocks, each a tag, a length, its bytes
// and a checksum of them. The first block is the start ('HEAD'), then frame blocks ('FRMS', about
// one a second) and at the end 'DONE' with the frame count, the final state hash and the actions
// after the last frame. A frame is its time step, a byte of flags and only what the flags name:
// what changed since the block's frame before it, and the events that came. All numbers are
// little-endian.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace replay {

inline constexpr uint32_t kFormatVersion = 2;
// More frames than a day and a half of play at 60 a second is no recording this game makes; the
// reader refuses more rather than hold them.
inline constexpr uint32_t kMaxFrames = 1u << 23;

// One saved value, as the preference store keeps it.
struct SavedValue {
    std::string key;
    std::variant<int32_t, double, std::string> value;
    bool operator==(const SavedValue&) const = default;
};

// What happened between two frames beyond the devices: an automation command that changes the
// world other than through input (set, call, aim, button, load), or the application paused or
// resumed (a minimised window, the pause command).
struct Action {
    enum Kind : uint8_t { Command = 0, Paused = 1, Resumed = 2 };
    Kind kind = Command;
    std::string command; // the command's JSON, for Command
    bool operator==(const Action&) const = default;
};

// One frame's inputs: the clock's reading, the window's size, what the devices sent since the
// frame before (the input queue as the frame took it), the game pad as fed, and the actions that
// came before the frame.
struct FrameInput {
    struct KeyEvent {
        uint8_t key = 0; // Key
        bool down = false;
        bool operator==(const KeyEvent&) const = default;
    };
    struct TouchEvent {
        int32_t id = 0;
        float x = 0.0f, y = 0.0f; // pixels
        uint8_t kind = 0;         // 0 down, 1 move, 2 up
        bool operator==(const TouchEvent&) const = default;
    };
    float dt = 0.0f;   // the clock's frame time before any cap, seconds
    int32_t width = 0; // window size, pixels
    int32_t height = 0;
    std::vector<KeyEvent> keys;
    float pointerX = 0.0f, pointerY = 0.0f; // where the pointer is, pixels
    std::vector<uint8_t> buttons;           // pointer button events: 1 down, 0 up
    std::vector<KeyEvent> mouse;            // the mouse's other buttons (MouseButton, down)
    float scroll = 0.0f;                    // wheel steps
    float lookX = 0.0f, lookY = 0.0f;       // captured-mouse motion, pixels
    std::string text;
    std::vector<TouchEvent> touches;
    float padAxes[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // PadAxis order, -1..1
    uint16_t padButtons = 0;                     // bit b: PadButton b held
    std::vector<Action> actions;                 // before the frame, in order
    bool operator==(const FrameInput&) const = default;
};

// The world's state hash at the end of a frame: one value per named part (see Recording::parts).
struct StateHash {
    uint32_t frame = 0;
    std::vector<uint64_t> values;
    bool operator==(const StateHash&) const = default;
};

struct Recording {
    // Start
    std::string gameVersion;
    std::string buildOptions;
    uint64_t seed = 1;
    std::vector<std::pair<std::string, std::string>> options; // start-up options, by name
    std::vector<SavedValue> saved;                            // the saved state at start
    std::vector<std::string> parts;                           // names of the state hash's parts
    // Frames
    std::vector<FrameInput> frames;
    std::vector<StateHash> hashes;
    // End
    bool finished = false;
    StateHash finalHash;
    std::vector<Action> trailing; // actions after the last frame (before the run ended)

    std::string option(std::string_view name) const;
};

// 64-bit FNV-1a: the block checksum and the state hash's mixing.
uint64_t fnv1a(const void* data, size_t size, uint64_t hash = 1469598103934665603ull);
// The same idea eight bytes at a time, for the state hash's larger inputs (not the same values).
uint64_t mixWords(const void* data, size_t size, uint64_t hash);

// Writes a recording as it goes: the start at once, frames in blocks of kFramesPerBlock through
// the C library's buffer (no system call per frame), the end on finish(). A frame is encoded as it
// comes into a buffer that keeps its room, so recording allocates nothing per frame.
class Writer {
public:
    static constexpr size_t kFramesPerBlock = 60;
    Writer() = default;
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // False with `error` set when the file cannot be created.
    bool open(const std::string& path, const Recording& start, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    void frame(const FrameInput& input);
    void hash(const StateHash& hash);
    void finish(uint32_t frameCount, const StateHash& finalHash, const std::vector<Action>& trailing = {});
    // Closes the file as it stands, without its end block.
    void close();
    const std::string& path() const { return path_; }
    // Bytes written so far, the block under way included.
    size_t size() const { return written_ + frameBytes_.size(); }
    // A finished recording of the frames so far at `path`, its start given the options in `cut`
    // (added to the start's), the file being written going on as before. False with `error` set
    // when it cannot be written.
    bool saveCopy(const std::string& path, const std::vector<std::pair<std::string, std::string>>& cut,
                  const StateHash& finalHash, std::string& error);

private:
    void flushBlock();
    void writeBlock(uint32_t tag, const std::string& bytes);
    std::FILE* file_ = nullptr;
    std::string path_;
    Recording start_;    // the start block's contents
    size_t headEnd_ = 0; // where the frame blocks begin in the file
    size_t written_ = 0; // bytes written to the file
    uint32_t firstFrame_ = 0;
    uint32_t blockFrames_ = 0;
    std::string frameBytes_; // this block's frames, encoded
    FrameInput previous_;    // the block's last frame: a frame stores what changed since
    std::vector<StateHash> hashes_;
    std::string block_; // room for the block being written
};

// The whole file in memory, every block checked. Empty with `error` set (one line, for the
// player) when the file is missing, damaged, truncated or not a recording of this format.
std::optional<Recording> parse(std::string_view bytes, std::string& error);
std::optional<Recording> readFile(const std::string& path, std::string& error);
std::string serialize(const Recording& recording); // the bytes a Writer would write

} // namespace replay

namespace replay {
// What this build's floats depend on: compiler, optimisation, sanitizers, machine. A recording made
// by a build with other options may not replay the same.
std::string buildOptions();
} // namespace replay

// ReplayFile.h — the recording of a run: what it started from (build, seed, options, the saved
// state) and, frame by frame, the inputs it read, with a hash of the world's state now and then.
//
// On disk: the magic "SKREPLAY", the format version, then blocks, each a tag, a length, its bytes
// and a checksum of them. The first block is the start ('HEAD'), then frame blocks ('FRMS', about
// one a second) and at the end 'DONE' with the frame count and the final state hash. All numbers
// are little-endian.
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

inline constexpr uint32_t kFormatVersion = 1;

// One saved value, as the preference store keeps it.
struct SavedValue {
    std::string key;
    std::variant<int32_t, double, std::string> value;
    bool operator==(const SavedValue&) const = default;
};

// The inputs one frame read, after the input systems applied them.
struct FrameInput {
    float dt = 0.0f;   // the frame's time step, seconds
    int32_t width = 0; // window size, pixels
    int32_t height = 0;
    uint64_t keysHeld = 0; // bit k: Key k held
    float pointerX = 0.0f, pointerY = 0.0f;
    float scroll = 0.0f;
    float lookX = 0.0f, lookY = 0.0f;
    uint8_t pointerHeld = 0;
    uint16_t padButtons = 0; // bit b: PadButton b held
    float padX = 0.0f, padY = 0.0f;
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

    std::string option(std::string_view name) const;
};

// 64-bit FNV-1a: the block checksum and the state hash's mixing.
uint64_t fnv1a(const void* data, size_t size, uint64_t hash = 1469598103934665603ull);
// The same idea eight bytes at a time, for the state hash's larger inputs (not the same values).
uint64_t mixWords(const void* data, size_t size, uint64_t hash);

// Writes a recording as it goes: the start at once, frames in blocks of kFramesPerBlock through
// the C library's buffer (no system call per frame), the end on finish().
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
    void finish(uint32_t frameCount, const StateHash& finalHash);

private:
    void flushBlock();
    void writeBlock(uint32_t tag, const std::string& bytes);
    std::FILE* file_ = nullptr;
    uint32_t firstFrame_ = 0;
    std::vector<FrameInput> frames_;
    std::vector<StateHash> hashes_;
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

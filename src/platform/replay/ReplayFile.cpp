#include "platform/replay/ReplayFile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace replay {
namespace {
constexpr char kMagic[8] = {'S', 'K', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr uint32_t tag(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
           uint32_t(uint8_t(t[3])) << 24;
}
constexpr uint32_t kHead = tag("HEAD"), kFrames = tag("FRMS"), kDone = tag("DONE");
// No block of a sound file is near this; a length beyond it is damage, not a reason to allocate.
constexpr uint32_t kMaxBlock = 256u << 20;

// Little-endian output
struct Out {
    std::string bytes;
    template <class T> void raw(T value) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &value, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) std::reverse(b, b + sizeof(T));
        bytes.append(reinterpret_cast<const char*>(b), sizeof(T));
    }
    void text(std::string_view s) {
        raw(uint32_t(s.size()));
        bytes.append(s);
    }
};

// Bounds-checked input: every read past the end sets `bad` and gives zero.
struct In {
    std::string_view bytes;
    size_t at = 0;
    bool bad = false;
    template <class T> T raw() {
        T value{};
        if (bad || bytes.size() - at < sizeof(T)) {
            bad = true;
            return value;
        }
        unsigned char b[sizeof(T)];
        std::memcpy(b, bytes.data() + at, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) std::reverse(b, b + sizeof(T));
        std::memcpy(&value, b, sizeof(T));
        at += sizeof(T);
        return value;
    }
    std::string text() {
        const uint32_t size = raw<uint32_t>();
        if (bad || bytes.size() - at < size) {
            bad = true;
            return {};
        }
        std::string s(bytes.substr(at, size));
        at += size;
        return s;
    }
    // A count of items each at least `least` bytes long that the rest could hold.
    uint32_t count(size_t least) {
        const uint32_t n = raw<uint32_t>();
        if (!bad && n > (bytes.size() - at) / least) bad = true;
        return bad ? 0 : n;
    }
    bool done() const { return !bad && at == bytes.size(); }
};

std::string headBytes(const Recording& r) {
    Out o;
    o.text(r.gameVersion);
    o.text(r.buildOptions);
    o.raw(r.seed);
    o.raw(uint32_t(r.options.size()));
    for (const auto& [name, value] : r.options) {
        o.text(name);
        o.text(value);
    }
    o.raw(uint32_t(r.saved.size()));
    for (const SavedValue& v : r.saved) {
        o.text(v.key);
        o.raw(uint8_t(v.value.index()));
        if (const auto* i = std::get_if<int32_t>(&v.value))
            o.raw(*i);
        else if (const auto* d = std::get_if<double>(&v.value))
            o.raw(*d);
        else
            o.text(std::get<std::string>(v.value));
    }
    o.raw(uint32_t(r.parts.size()));
    for (const std::string& p : r.parts)
        o.text(p);
    return std::move(o.bytes);
}

void putHash(Out& o, const StateHash& h) {
    o.raw(h.frame);
    o.raw(uint32_t(h.values.size()));
    for (uint64_t v : h.values)
        o.raw(v);
}

// A frame: dt, a byte of flags, an extra byte when kMore, then what the flags name in this order.
enum FrameFlag : uint8_t {
    kSize = 1,     // i32 width, i32 height: changed
    kKeys = 2,     // u32 n, n * (u8 key, u8 down)
    kPointer = 4,  // f32 x, f32 y: moved
    kButtons = 8,  // u32 n, n * u8
    kMotion = 16,  // f32 scroll, f32 look x, f32 look y
    kText = 32,    // text
    kTouches = 64, // u32 n, n * (i32 id, f32 x, f32 y, u8 kind)
    kMore = 128,
};
enum FrameMore : uint8_t {
    kPad = 1,     // 4 * f32 axes, u16 buttons: changed
    kActions = 2, // u32 n, n * (u8 kind, text)
    kMouse = 4,   // u32 n, n * (u8 button, u8 down)
};
constexpr size_t kLeastFrameBytes = 5; // dt and flags

// Changed, bit for bit: a NaN that stays is no change, and -0 is not 0.
template <class T> bool differs(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) != 0;
}

void putActions(Out& o, const std::vector<Action>& actions) {
    o.raw(uint32_t(actions.size()));
    for (const Action& a : actions) {
        o.raw(uint8_t(a.kind));
        o.text(a.command);
    }
}

void putPresses(Out& o, const std::vector<FrameInput::KeyEvent>& presses) {
    o.raw(uint32_t(presses.size()));
    for (const FrameInput::KeyEvent& k : presses)
        o.raw(k.key), o.raw(uint8_t(k.down));
}

void putFrame(Out& o, const FrameInput& f, const FrameInput& before) {
    uint8_t flags = 0, more = 0;
    if (f.width != before.width || f.height != before.height) flags |= kSize;
    if (!f.keys.empty()) flags |= kKeys;
    if (differs(f.pointerX, before.pointerX) || differs(f.pointerY, before.pointerY)) flags |= kPointer;
    if (!f.buttons.empty()) flags |= kButtons;
    if (differs(f.scroll, 0.0f) || differs(f.lookX, 0.0f) || differs(f.lookY, 0.0f)) flags |= kMotion;
    if (!f.text.empty()) flags |= kText;
    if (!f.touches.empty()) flags |= kTouches;
    if (differs(f.padAxes, before.padAxes) || f.padButtons != before.padButtons) more |= kPad;
    if (!f.actions.empty()) more |= kActions;
    if (!f.mouse.empty()) more |= kMouse;
    if (more) flags |= kMore;
    o.raw(f.dt);
    o.raw(flags);
    if (more) o.raw(more);
    if (flags & kSize) o.raw(f.width), o.raw(f.height);
    if (flags & kKeys) putPresses(o, f.keys);
    if (flags & kPointer) o.raw(f.pointerX), o.raw(f.pointerY);
    if (flags & kButtons) {
        o.raw(uint32_t(f.buttons.size()));
        for (uint8_t b : f.buttons)
            o.raw(b);
    }
    if (flags & kMotion) o.raw(f.scroll), o.raw(f.lookX), o.raw(f.lookY);
    if (flags & kText) o.text(f.text);
    if (flags & kTouches) {
        o.raw(uint32_t(f.touches.size()));
        for (const FrameInput::TouchEvent& t : f.touches)
            o.raw(t.id), o.raw(t.x), o.raw(t.y), o.raw(t.kind);
    }
    if (more & kPad) {
        for (float a : f.padAxes)
            o.raw(a);
        o.raw(f.padButtons);
    }
    if (more & kActions) putActions(o, f.actions);
    if (more & kMouse) putPresses(o, f.mouse);
}

std::string framesBytes(uint32_t first, uint32_t count, std::string_view frames,
                        const std::vector<StateHash>& hashes, std::string&& room = {}) {
    Out o{std::move(room)};
    o.bytes.clear();
    o.raw(first);
    o.raw(count);
    o.bytes += frames;
    o.raw(uint32_t(hashes.size()));
    for (const StateHash& h : hashes)
        putHash(o, h);
    return std::move(o.bytes);
}

std::string doneBytes(uint32_t frameCount, const StateHash& finalHash, const std::vector<Action>& trailing) {
    Out o;
    o.raw(frameCount);
    putHash(o, finalHash);
    putActions(o, trailing);
    return std::move(o.bytes);
}

uint64_t checksum(std::string_view bytes) {
    return mixWords(bytes.data(), bytes.size(), 1469598103934665603ull);
}

std::string block(uint32_t t, const std::string& bytes) {
    Out o;
    o.raw(t);
    o.raw(uint32_t(bytes.size()));
    o.bytes += bytes;
    o.raw(checksum(bytes));
    return std::move(o.bytes);
}

bool readHash(In& in, StateHash& h, size_t parts) {
    h.frame = in.raw<uint32_t>();
    const uint32_t n = in.count(8);
    if (in.bad || n != parts) return false;
    h.values.resize(n);
    for (uint64_t& v : h.values)
        v = in.raw<uint64_t>();
    return !in.bad;
}

bool readHead(In in, Recording& r) {
    r.gameVersion = in.text();
    r.buildOptions = in.text();
    r.seed = in.raw<uint64_t>();
    for (uint32_t i = 0, n = in.count(8); i < n; ++i) {
        std::string name = in.text();
        r.options.emplace_back(std::move(name), in.text());
    }
    for (uint32_t i = 0, n = in.count(5); i < n; ++i) {
        SavedValue v;
        v.key = in.text();
        switch (in.raw<uint8_t>()) {
        case 0:
            v.value = in.raw<int32_t>();
            break;
        case 1:
            v.value = in.raw<double>();
            break;
        case 2:
            v.value = in.text();
            break;
        default:
            return false;
        }
        r.saved.push_back(std::move(v));
    }
    for (uint32_t i = 0, n = in.count(4); i < n; ++i)
        r.parts.push_back(in.text());
    return in.done();
}

bool readActions(In& in, std::vector<Action>& actions) {
    const uint32_t n = in.count(5);
    for (uint32_t i = 0; i < n && !in.bad; ++i) {
        Action a;
        const uint8_t kind = in.raw<uint8_t>();
        if (kind > Action::Resumed) return false;
        a.kind = Action::Kind(kind);
        a.command = in.text();
        actions.push_back(std::move(a));
    }
    return !in.bad;
}

// Keys or mouse buttons going down and up; the writer names them only when there are some.
bool readPresses(In& in, std::vector<FrameInput::KeyEvent>& presses) {
    const uint32_t n = in.count(2);
    for (uint32_t i = 0; i < n && !in.bad; ++i) {
        FrameInput::KeyEvent k;
        k.key = in.raw<uint8_t>();
        const uint8_t down = in.raw<uint8_t>();
        if (down > 1) return false;
        k.down = down == 1;
        presses.push_back(k);
    }
    return n > 0 && !in.bad;
}

bool readFrame(In& in, FrameInput& f, const FrameInput& before) {
    f = FrameInput{};
    f.width = before.width;
    f.height = before.height;
    f.pointerX = before.pointerX;
    f.pointerY = before.pointerY;
    std::memcpy(f.padAxes, before.padAxes, sizeof f.padAxes);
    f.padButtons = before.padButtons;
    f.dt = in.raw<float>();
    const uint8_t flags = in.raw<uint8_t>();
    const uint8_t more = flags & kMore ? in.raw<uint8_t>() : 0;
    if (more & ~(kPad | kActions | kMouse)) return false;
    if (flags & kSize) f.width = in.raw<int32_t>(), f.height = in.raw<int32_t>();
    if ((flags & kKeys) && !readPresses(in, f.keys)) return false;
    if (flags & kPointer) f.pointerX = in.raw<float>(), f.pointerY = in.raw<float>();
    if (flags & kButtons) {
        const uint32_t n = in.count(1);
        for (uint32_t i = 0; i < n && !in.bad; ++i) {
            const uint8_t b = in.raw<uint8_t>();
            if (b > 1) return false;
            f.buttons.push_back(b);
        }
        if (n == 0) return false;
    }
    if (flags & kMotion) f.scroll = in.raw<float>(), f.lookX = in.raw<float>(), f.lookY = in.raw<float>();
    if (flags & kText) {
        f.text = in.text();
        if (f.text.empty()) return false;
    }
    if (flags & kTouches) {
        const uint32_t n = in.count(13);
        for (uint32_t i = 0; i < n && !in.bad; ++i) {
            FrameInput::TouchEvent t;
            t.id = in.raw<int32_t>();
            t.x = in.raw<float>();
            t.y = in.raw<float>();
            t.kind = in.raw<uint8_t>();
            if (t.kind > 2) return false;
            f.touches.push_back(t);
        }
        if (n == 0) return false;
    }
    if (more & kPad) {
        for (float& a : f.padAxes)
            a = in.raw<float>();
        f.padButtons = in.raw<uint16_t>();
    }
    if (more & kActions) {
        if (!readActions(in, f.actions) || f.actions.empty()) return false;
    }
    if ((more & kMouse) && !readPresses(in, f.mouse)) return false;
    return !in.bad;
}

bool readFrames(In in, Recording& r) {
    const uint32_t first = in.raw<uint32_t>();
    if (first != r.frames.size()) return false;
    const uint32_t n = in.count(kLeastFrameBytes);
    if (n > kMaxFrames - r.frames.size()) return false;
    FrameInput before;
    for (uint32_t i = 0; i < n; ++i) {
        FrameInput f;
        if (!readFrame(in, f, before)) return false;
        r.frames.push_back(std::move(f));
        before = r.frames.back();
    }
    for (uint32_t i = 0, h = in.count(8); i < h; ++i) {
        StateHash hash;
        if (!readHash(in, hash, r.parts.size())) return false;
        r.hashes.push_back(std::move(hash));
    }
    return in.done();
}
} // namespace

uint64_t fnv1a(const void* data, size_t size, uint64_t hash) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

uint64_t mixWords(const void* data, size_t size, uint64_t hash) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; p += 8, size -= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
        hash ^= hash >> 29;
    }
    return fnv1a(p, size, hash);
}

std::string Recording::option(std::string_view name) const {
    for (const auto& [n, v] : options)
        if (n == name) return v;
    return {};
}

Writer::~Writer() {
    if (file_) std::fclose(file_);
}

bool Writer::open(const std::string& path, const Recording& start, std::string& error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot create the recording '" + path + "': " + std::strerror(errno);
        return false;
    }
    std::fwrite(kMagic, 1, sizeof kMagic, file_);
    Out version;
    version.raw(kFormatVersion);
    std::fwrite(version.bytes.data(), 1, version.bytes.size(), file_);
    written_ = sizeof kMagic + version.bytes.size();
    writeBlock(kHead, headBytes(start));
    std::fflush(file_);
    path_ = path;
    start_ = start;
    headEnd_ = written_;
    return true;
}

void Writer::frame(const FrameInput& input) {
    if (!file_) return;
    Out o{std::move(frameBytes_)};
    putFrame(o, input, previous_);
    frameBytes_ = std::move(o.bytes);
    // What the next frame is compared with: the sizes and places only, without copying events.
    previous_.width = input.width;
    previous_.height = input.height;
    previous_.pointerX = input.pointerX;
    previous_.pointerY = input.pointerY;
    std::memcpy(previous_.padAxes, input.padAxes, sizeof previous_.padAxes);
    previous_.padButtons = input.padButtons;
    if (++blockFrames_ >= kFramesPerBlock) flushBlock();
}

void Writer::hash(const StateHash& hash) {
    if (file_) hashes_.push_back(hash);
}

void Writer::finish(uint32_t frameCount, const StateHash& finalHash, const std::vector<Action>& trailing) {
    if (!file_) return;
    flushBlock();
    writeBlock(kDone, doneBytes(frameCount, finalHash, trailing));
    std::fclose(file_);
    file_ = nullptr;
}

void Writer::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Writer::flushBlock() {
    if (blockFrames_ == 0 && hashes_.empty()) return;
    block_ = framesBytes(firstFrame_, blockFrames_, frameBytes_, hashes_, std::move(block_));
    writeBlock(kFrames, block_);
    firstFrame_ += blockFrames_;
    blockFrames_ = 0;
    frameBytes_.clear();
    previous_ = FrameInput{};
    hashes_.clear();
}

void Writer::writeBlock(uint32_t t, const std::string& bytes) {
    Out head;
    head.raw(t);
    head.raw(uint32_t(bytes.size()));
    Out sum;
    sum.raw(checksum(bytes));
    std::fwrite(head.bytes.data(), 1, head.bytes.size(), file_);
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    std::fwrite(sum.bytes.data(), 1, sum.bytes.size(), file_);
    written_ += head.bytes.size() + bytes.size() + sum.bytes.size();
}

bool Writer::saveCopy(const std::string& path, const std::vector<std::pair<std::string, std::string>>& cut,
                      const StateHash& finalHash, std::string& error) {
    if (!file_) {
        error = "nothing is being recorded";
        return false;
    }
    std::fflush(file_);
    std::string blocks;
    {
        std::ifstream in(path_, std::ios::binary);
        in.seekg(std::streamoff(headEnd_));
        blocks.assign(std::istreambuf_iterator<char>(in), {});
        if (!in.eof() && in.fail()) blocks.clear();
    }
    if (blocks.size() != written_ - headEnd_) {
        error = "the recording '" + path_ + "' cannot be read back";
        return false;
    }
    Recording start = start_;
    start.options.insert(start.options.end(), cut.begin(), cut.end());
    Out o;
    o.bytes.assign(kMagic, sizeof kMagic);
    o.raw(kFormatVersion);
    o.bytes += block(kHead, headBytes(start));
    o.bytes += blocks;
    if (blockFrames_ > 0 || !hashes_.empty())
        o.bytes += block(kFrames, framesBytes(firstFrame_, blockFrames_, frameBytes_, hashes_));
    o.bytes += block(kDone, doneBytes(firstFrame_ + blockFrames_, finalHash, {}));
    std::FILE* out = std::fopen(path.c_str(), "wb");
    const bool ok = out && std::fwrite(o.bytes.data(), 1, o.bytes.size(), out) == o.bytes.size();
    if (out && std::fclose(out) != 0) out = nullptr;
    if (!ok || !out) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string serialize(const Recording& r) {
    Out o;
    o.bytes.assign(kMagic, sizeof kMagic);
    o.raw(kFormatVersion);
    o.bytes += block(kHead, headBytes(r));
    for (size_t at = 0; at < r.frames.size() || at == 0; at += Writer::kFramesPerBlock) {
        const size_t end = std::min(r.frames.size(), at + Writer::kFramesPerBlock);
        Out frames;
        const FrameInput none;
        for (size_t i = std::min(at, end); i < end; ++i)
            putFrame(frames, r.frames[i], i == at ? none : r.frames[i - 1]);
        std::vector<StateHash> hashes;
        for (const StateHash& h : r.hashes)
            if ((h.frame >= at && h.frame < end) || (end == r.frames.size() && h.frame >= end))
                hashes.push_back(h);
        if (end > at || !hashes.empty())
            o.bytes += block(
                kFrames, framesBytes(uint32_t(at), uint32_t(end - std::min(at, end)), frames.bytes, hashes));
        if (end == r.frames.size()) break;
    }
    if (r.finished) o.bytes += block(kDone, doneBytes(uint32_t(r.frames.size()), r.finalHash, r.trailing));
    return std::move(o.bytes);
}

std::optional<Recording> parse(std::string_view bytes, std::string& error) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a Storekeeper recording";
        return std::nullopt;
    }
    In in{bytes, sizeof kMagic};
    const uint32_t version = in.raw<uint32_t>();
    if (in.bad) {
        error = "the recording is truncated";
        return std::nullopt;
    }
    if (version != kFormatVersion) {
        error = "the recording has format version " + std::to_string(version) +
                "; this build reads version " + std::to_string(kFormatVersion);
        return std::nullopt;
    }
    Recording r;
    bool head = false;
    for (int index = 0; !r.finished; ++index) {
        if (in.at == bytes.size()) {
            error = head ? "the recording is truncated (it has no end block)" : "the recording is truncated";
            return std::nullopt;
        }
        const uint32_t t = in.raw<uint32_t>();
        const uint32_t size = in.raw<uint32_t>();
        if (in.bad || size > kMaxBlock || bytes.size() - in.at < size_t(size) + 8) {
            error = "the recording is truncated in block " + std::to_string(index);
            return std::nullopt;
        }
        const std::string_view payload = bytes.substr(in.at, size);
        in.at += size;
        if (in.raw<uint64_t>() != checksum(payload)) {
            error = "the recording is damaged: block " + std::to_string(index) + " fails its checksum";
            return std::nullopt;
        }
        bool ok = false;
        if (!head)
            ok = t == kHead && readHead(In{payload}, r), head = true;
        else if (t == kFrames)
            ok = readFrames(In{payload}, r);
        else if (t == kDone) {
            In done{payload};
            const uint32_t count = done.raw<uint32_t>();
            ok = count == r.frames.size() && readHash(done, r.finalHash, r.parts.size()) &&
                 readActions(done, r.trailing) && done.done();
            r.finished = ok;
        }
        if (!ok) {
            error = "the recording is damaged: block " + std::to_string(index) + " cannot be read";
            return std::nullopt;
        }
    }
    if (in.at != bytes.size()) {
        error = "the recording is damaged: bytes follow its end block";
        return std::nullopt;
    }
    return r;
}

std::optional<Recording> readFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open the recording '" + path + "'";
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return parse(bytes.str(), error);
}

} // namespace replay

namespace replay {
std::string buildOptions() {
    std::string o;
#if defined(__clang__)
    o += "clang " __clang_version__;
#elif defined(__GNUC__)
    o += "gcc " __VERSION__;
#else
    o += "compiler unknown";
#endif
#if defined(__x86_64__)
    o += "; x86_64";
#elif defined(__aarch64__)
    o += "; aarch64";
#endif
#ifdef NDEBUG
    o += "; optimised";
#else
    o += "; debug";
#endif
#if defined(__SANITIZE_ADDRESS__)
    o += "; address sanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    o += "; address sanitizer";
#endif
#endif
#ifdef __FAST_MATH__
    o += "; fast math";
#endif
    return o;
}
} // namespace replay

// Mixer.h — the one piece of sound code that runs on the device thread. The main thread publishes
// a snapshot of what should be heard each frame; the device thread mixes from it and nothing else.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>

class AudioClip;

// One voice of a snapshot: a clip playing from `position` seconds at `gain`.
struct MixVoice {
    uint64_t id = 0;                 // stable while the same playback goes on
    uint32_t seek = 0;               // changes when the game moves the playback position
    const AudioClip* clip = nullptr; // kept alive by the publisher until the next snapshot
    double position = 0.0;           // seconds into the clip, by the game's clock
    float gain = 1.0f;               // 0..1
    bool loop = false;
};

class Mixer {
public:
    static constexpr int kMaxVoices = 64;

    // Output sample rate of the device, samples per second.
    void setOutputRate(int rate);
    int outputRate() const { return outputRate_; }

    // Main thread: what should sound now. Voices already playing keep their own cursor so the
    // output stays smooth; a new voice, a seek or a cursor that drifted from the game's clock
    // starts from the published position.
    void publish(const MixVoice* voices, int count);

    // Device thread (or a test): writes `frames` interleaved frames of `channels` floats.
    void mix(float* out, int frames, int channels);

private:
    struct Voice {
        MixVoice state;
        double cursor = 0.0; // seconds into the clip
        bool ended = false;  // reached the end here; stays silent while the game still lists it
    };
    void adoptPending();

    std::mutex mutex_;
    int outputRate_ = 48000;
    std::array<MixVoice, kMaxVoices> pending_{};
    int pendingCount_ = 0;
    bool hasPending_ = false;
    std::array<Voice, kMaxVoices> voices_{};
    std::array<Voice, kMaxVoices> scratch_{};
    int voiceCount_ = 0;
};

/*
 * Turns published snapshots of voices into interleaved output. publish() stores the newest
 * snapshot under the mutex, replacing one not yet taken; mix() adopts it at the start of a buffer,
 * sums the voices with linear interpolation and limits the result. A voice counts as continuing
 * when id, seek and clip all match, and then it can keep its own cursor.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace {
// Beyond this the device's cursor and the game's clock disagree enough to be heard as lag.
constexpr double kMaxDriftSeconds = 0.25;
// Output level above which the limiter starts to bend, 0..1.
constexpr float kKnee = 0.8f;

// In a loop the shorter way round counts: in a 10 s clip, 9.9 and 0.1 are 0.2 s apart, not 9.8.
double drift(const MixVoice& v, double cursor) {
    double d = std::fabs(cursor - v.position);
    if (v.loop && v.clip) d = std::min(d, double(v.clip->length()) - d);
    return d;
}
} // namespace

void Mixer::setOutputRate(int rate) {
    std::lock_guard lock(mutex_);
    outputRate_ = rate > 0 ? rate : 48000;
}

void Mixer::publish(const MixVoice* voices, int count) {
    std::lock_guard lock(mutex_);
    // Voices past kMaxVoices are dropped, so the publisher's order decides which ones sound.
    pendingCount_ = std::clamp(count, 0, kMaxVoices);
    std::copy(voices, voices + pendingCount_, pending_.begin());
    hasPending_ = true;
}

void Mixer::adoptPending() {
    int n = 0;
    for (int i = 0; i < pendingCount_; ++i) {
        const MixVoice& next = pending_[size_t(i)];
        // An empty clip would leave mix() no sample to read.
        if (!next.clip || next.clip->sampleCount() == 0) continue;
        Voice v{next, next.position, false};
        for (int j = 0; j < voiceCount_; ++j) {
            const Voice& old = voices_[size_t(j)];
            if (old.state.id != next.id || old.state.seek != next.seek || old.state.clip != next.clip)
                continue;
            if (old.ended)
                v = old; // the game's clock has not reached the end yet: do not play it twice
            else if (drift(next, old.cursor) < kMaxDriftSeconds)
                v.cursor = old.cursor;
            v.state.gain = next.gain;
        }
        // Built aside, because the search above still reads voices_.
        scratch_[size_t(n++)] = v;
    }
    std::copy(scratch_.begin(), scratch_.begin() + n, voices_.begin());
    voiceCount_ = n;
    hasPending_ = false;
}

void Mixer::mix(float* out, int frames, int channels) {
    std::fill(out, out + size_t(frames) * size_t(channels), 0.0f);
    std::lock_guard lock(mutex_);
    // Comes before any voice is read: clips of the replaced snapshot may be gone by now, and
    // adoption only compares their pointers.
    if (hasPending_) adoptPending();
    for (int i = 0; i < voiceCount_; ++i) {
        Voice& v = voices_[size_t(i)];
        if (v.ended) continue;
        const std::vector<float>& samples = v.state.clip->samples();
        const long count = long(samples.size());
        const double rate = v.state.clip->frequency();
        // Clip samples per output frame: 44100 / 48000 = 0.91875.
        const double step = rate / double(outputRate_);
        double index = v.cursor * rate;
        for (int f = 0; f < frames; ++f) {
            if (index >= double(count)) {
                if (!v.state.loop) {
                    v.ended = true;
                    break;
                }
                index = std::fmod(index, double(count));
            }
            const long i0 = long(index);
            // A loop blends its last sample into its first; a one-shot holds its last.
            const long i1 = i0 + 1 < count ? i0 + 1 : (v.state.loop ? 0 : i0);
            const float frac = float(index - double(i0));
            const float s =
                (samples[size_t(i0)] + (samples[size_t(i1)] - samples[size_t(i0)]) * frac) * v.state.gain;
            for (int c = 0; c < channels; ++c)
                out[size_t(f) * size_t(channels) + size_t(c)] += s;
            index += step;
        }
        v.cursor = index / rate;
    }
    // Loud overlaps bend softly towards full scale instead of clipping into a crackle.
    for (size_t i = 0; i < size_t(frames) * size_t(channels); ++i) {
        const float level = std::fabs(out[i]);
        // A level of 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.95; the curve does not pass 1.
        if (level > kKnee)
            out[i] =
                std::copysign(kKnee + (1.0f - kKnee) * std::tanh((level - kKnee) / (1.0f - kKnee)), out[i]);
    }
}

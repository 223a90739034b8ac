/*
 * Builds short mono clips in memory by adding layers into one float buffer. tone() and noise()
 * compute one sample at a time and hand it to add(), which decides what happens outside the
 * buffer; bell() is three calls of tone(). finish() scales the sum and moves the buffer into an
 * AudioClip, so it comes last and one ClipSynth makes one clip. The clip functions are recipes in
 * this pattern, and makeGameClips() runs them in a fixed order.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

float oscillator(ClipSynth::Wave wave, float phase) { // phase in cycles, 0..1
    switch (wave) {
    case ClipSynth::Wave::Sine:
        return std::sin(kTwoPi * phase);
    case ClipSynth::Wave::Triangle:
        return 1.0f - 4.0f * std::fabs(phase - 0.5f);
    case ClipSynth::Wave::Square:
        return phase < 0.5f ? 1.0f : -1.0f;
    case ClipSynth::Wave::Saw:
        return 2.0f * phase - 1.0f;
    }
    return 0.0f;
}
} // namespace

// Keeps at least one sample even for a length of zero, because add() divides by the buffer length
// when looping. 0.04 s gives 1764 samples, all silent at first.
ClipSynth::ClipSynth(float seconds, bool looping)
    : samples_(size_t(std::max(1.0f, std::round(seconds * float(kRate)))), 0.0f), looping_(looping) {}

// A one-shot buffer drops what falls outside it, so a layer may ask for more time than the clip
// has: the last bell of chime() starts at 0.24 s and its lowest partial asks for 1.75 s of a 1.2 s
// clip.
void ClipSynth::add(long index, float value) {
    const long n = long(samples_.size());
    // % keeps the sign of a negative index, hence the second n: with n = 100, -3 becomes 97 and
    // 103 becomes 3.
    if (looping_)
        index = ((index % n) + n) % n;
    else if (index < 0 || index >= n)
        return;
    samples_[size_t(index)] += value;
}

// Twelve notes double the frequency: note 84 is 15 above 69, so it gives 440 * 2^1.25, about
// 1046.5 Hz.
float ClipSynth::noteHz(int midiNote) {
    return 440.0f * std::pow(2.0f, float(midiNote - 69) / 12.0f);
}

// Each envelope part is a factor on the amplitude and is skipped when its time is 0. The release
// is counted back from the end whatever the attack does, so in a very short note the two ramps
// overlap and multiply.
void ClipSynth::tone(float start, float duration, float hz, float amplitude, Wave wave, float attack,
                     float release, float decay, float endHz) {
    const long first = long(std::lround(start * kRate));
    const long count = long(std::lround(duration * kRate));
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        const float t = float(i) / kRate;
        float level = amplitude;
        if (attack > 0.0f && t < attack) level *= t / attack;
        // Counted from the end of the attack, so the fall starts at full level; `decay` seconds
        // later about 37 % is left.
        if (decay > 0.0f && t > attack) level *= std::exp(-(t - attack) / decay);
        const float left = duration - t;
        if (release > 0.0f && left < release) level *= std::max(0.0f, left / release);
        // The glide is linear in Hz: from 420 to 840 Hz it passes 630 Hz halfway. An endHz of 0
        // keeps the pitch steady.
        const float f = endHz > 0.0f ? hz + (endHz - hz) * (t / duration) : hz;
        add(first + i, level * oscillator(wave, float(phase)));
        // The phase is summed step by step instead of computed from t, so a gliding pitch bends
        // the wave without jumps. Dropping whole cycles keeps it in the range oscillator()
        // expects.
        phase += double(f) / kRate;
        phase -= std::floor(phase);
    }
}

void ClipSynth::bell(float start, float hz, float amplitude, float decay) {
    // Partials of a small struck bar: the upper ones ring shorter, which gives the metallic attack.
    const float ratios[] = {1.0f, 2.76f, 5.40f};
    // Partial p gets 1 / (p + 1) of the decay and of the length. A decay of 0.35 s makes them
    // 1.75, 0.875 and about 0.58 s long, five decay times each, by when less than 1 % of the level
    // is left.
    const float levels[] = {1.0f, 0.45f, 0.2f};
    for (int p = 0; p < 3; ++p)
        tone(start, decay * 5.0f / float(p + 1), hz * ratios[p], amplitude * levels[p], Wave::Sine, 0.002f,
             0.01f, decay / float(p + 1));
}

// Shapes its samples as tone() does, but with a fixed 10 ms fade at the end. The seed alone sets
// the generator's start, so layers that should not sound alike need different seeds.
void ClipSynth::noise(float start, float duration, float amplitude, float brightness, float attack,
                      float decay, unsigned seed) {
    const long first = long(std::lround(start * kRate));
    const long count = long(std::lround(duration * kRate));
    uint32_t state = seed * 2654435761u + 1u;
    float filtered = 0.0f;
    // The lower bound matters: with a factor of 0 the filter would stay at its starting value and
    // the layer would be silent.
    const float k = std::clamp(brightness, 0.01f, 1.0f);
    for (long i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u; // the classic LCG: cheap and the same everywhere
        const float white = float(state >> 8) / float(1u << 23) * 2.0f - 1.0f;
        // Moves the output by the fraction k of its distance to the new sample. At 0.25 fast
        // changes are mostly lost and the noise turns dull.
        filtered += k * (white - filtered);
        const float t = float(i) / kRate;
        float level = amplitude;
        if (attack > 0.0f && t < attack) level *= t / attack;
        if (decay > 0.0f && t > attack) level *= std::exp(-(t - attack) / decay);
        const float left = duration - t;
        if (left < 0.01f) level *= left / 0.01f;
        add(first + i, level * filtered);
    }
}

// Layer amplitudes set only the balance between layers, since the sum is rescaled here: with a
// loudest sample of 1.6 and a peak of 0.8, every sample is halved. A silent buffer skips the
// division by zero.
ClipRef ClipSynth::finish(std::string name, float peak) {
    float loudest = 0.0f;
    for (float s : samples_)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0.0f)
        for (float& s : samples_)
            s *= peak / loudest;
    // The buffer moves into the clip, so this object has no samples to work on afterwards.
    return std::make_shared<const AudioClip>(std::move(name), kRate, std::move(samples_));
}

namespace {
using Wave = ClipSynth::Wave;

ClipRef click() {
    ClipSynth s(0.04f);
    s.noise(0.0f, 0.02f, 0.6f, 0.9f, 0.0005f, 0.004f, 7);
    s.tone(0.0f, 0.03f, 2200.0f, 0.8f, Wave::Sine, 0.0005f, 0.005f, 0.006f);
    return s.finish("click", 0.7f);
}

ClipRef beep() {
    ClipSynth s(0.16f);
    s.tone(0.0f, 0.16f, 880.0f, 1.0f, Wave::Sine, 0.005f, 0.03f);
    s.tone(0.0f, 0.16f, 1760.0f, 0.15f, Wave::Sine, 0.005f, 0.03f);
    return s.finish("beep", 0.6f);
}

ClipRef chime() {
    ClipSynth s(1.2f);
    const int notes[] = {84, 88, 91}; // C6 E6 G6
    for (int i = 0; i < 3; ++i)
        s.bell(0.12f * float(i), ClipSynth::noteHz(notes[i]), 1.0f, 0.35f);
    return s.finish("chime", 0.7f);
}

ClipRef scanner() {
    // The till's barcode beep: a bright tone with a hard edge, as short as a real one.
    ClipSynth s(0.13f);
    s.tone(0.0f, 0.13f, 2400.0f, 1.0f, Wave::Square, 0.002f, 0.01f);
    s.tone(0.0f, 0.13f, 2400.0f, 0.6f, Wave::Sine, 0.002f, 0.01f);
    return s.finish("scanner", 0.45f);
}

ClipRef cashDrawer() {
    ClipSynth s(0.75f);
    s.noise(0.0f, 0.28f, 0.5f, 0.25f, 0.05f, 0.0f, 11);    // the drawer sliding on its runners
    // Starts exactly where the sliding noise ends, as does the low thump below; the three times
    // belong together.
    s.noise(0.28f, 0.06f, 1.0f, 0.6f, 0.001f, 0.015f, 12); // hitting the stop
    s.tone(0.28f, 0.08f, 90.0f, 0.8f, Wave::Sine, 0.001f, 0.02f, 0.03f);
    s.bell(0.30f, 2093.0f, 0.7f, 0.18f); // the bell on top
    return s.finish("cashDrawer", 0.75f);
}

ClipRef coin() {
    ClipSynth s(0.45f);
    s.tone(0.0f, 0.08f, ClipSynth::noteHz(83), 0.8f, Wave::Square, 0.001f, 0.01f);         // B5
    s.tone(0.08f, 0.37f, ClipSynth::noteHz(88), 0.8f, Wave::Square, 0.001f, 0.05f, 0.12f); // E6
    return s.finish("coin", 0.4f);
}

ClipRef door() {
    ClipSynth s(0.8f);
    s.tone(0.0f, 0.55f, 140.0f, 0.5f, Wave::Saw, 0.05f, 0.1f, 0.0f, 95.0f); // hinge creak
    // Glides in step with the first saw at about twice its pitch.
    s.tone(0.0f, 0.55f, 283.0f, 0.2f, Wave::Saw, 0.05f, 0.1f, 0.0f, 190.0f);
    s.noise(0.55f, 0.25f, 1.0f, 0.08f, 0.002f, 0.05f, 21); // the leaf meeting its frame
    s.tone(0.55f, 0.2f, 60.0f, 0.9f, Wave::Sine, 0.002f, 0.05f, 0.05f);
    return s.finish("door", 0.75f);
}

ClipRef pick() {
    ClipSynth s(0.09f);
    s.tone(0.0f, 0.09f, 420.0f, 1.0f, Wave::Triangle, 0.003f, 0.02f, 0.0f, 840.0f);
    return s.finish("pick", 0.6f);
}

ClipRef drop() {
    ClipSynth s(0.25f);
    s.tone(0.0f, 0.25f, 110.0f, 1.0f, Wave::Sine, 0.002f, 0.05f, 0.06f, 60.0f);
    s.noise(0.0f, 0.1f, 0.5f, 0.15f, 0.001f, 0.03f, 31);
    return s.finish("drop", 0.7f);
}

ClipRef place() {
    ClipSynth s(0.07f);
    s.noise(0.0f, 0.05f, 0.7f, 0.4f, 0.001f, 0.01f, 41);
    s.tone(0.0f, 0.06f, 660.0f, 0.5f, Wave::Sine, 0.001f, 0.01f, 0.015f);
    return s.finish("place", 0.55f);
}

ClipRef cardKey() {
    ClipSynth s(0.06f);
    s.tone(0.0f, 0.06f, 1320.0f, 1.0f, Wave::Sine, 0.002f, 0.015f);
    return s.finish("cardKey", 0.45f);
}

ClipRef levelComplete() {
    ClipSynth s(1.6f);
    const int notes[] = {72, 76, 79, 84}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        const float start = 0.14f * float(i);
        // The last note starts at 0.42 s and rings for 1.1 s, which ends inside the 1.6 s buffer.
        const float length = i == 3 ? 1.1f : 0.16f;
        s.tone(start, length, ClipSynth::noteHz(notes[i]), 0.7f, Wave::Triangle, 0.005f, 0.05f,
               i == 3 ? 0.4f : 0.0f);
        s.tone(start, length, ClipSynth::noteHz(notes[i] + 12), 0.15f, Wave::Sine, 0.005f, 0.05f, 0.3f);
    }
    return s.finish("levelComplete", 0.75f);
}

ClipRef levelFailed() {
    ClipSynth s(1.4f);
    const int notes[] = {67, 66, 65, 64}; // G4 F#4 F4 E4, falling
    for (int i = 0; i < 4; ++i) {
        const float start = 0.25f * float(i);
        // Only the last note is held, dies away and slides, down to 0.94 of its pitch or about a
        // semitone.
        s.tone(start, i == 3 ? 0.65f : 0.24f, ClipSynth::noteHz(notes[i]), 0.8f, Wave::Saw, 0.01f, 0.06f,
               i == 3 ? 0.3f : 0.0f, i == 3 ? ClipSynth::noteHz(notes[i]) * 0.94f : 0.0f);
    }
    return s.finish("levelFailed", 0.6f);
}

ClipRef tune() {
    // Eight bars at 112 beats a minute over C, A minor, F and G: a bass on the beats, broken
    // chords in eighths and a tune on top. Release tails wrap to the start so the loop is seamless.
    constexpr float beat = 60.0f / 112.0f;
    constexpr int bars = 8;
    // 32 beats of 60 / 112 s make a loop of about 17.14 s.
    ClipSynth s(beat * 4.0f * bars, true);
    const int roots[] = {48, 45, 41, 43}; // C3 A2 F2 G2
    const int chords[][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    // One row for each chord, one column for each eighth; 0 is a rest.
    const int melody[][8] = {{76, 0, 74, 72, 74, 76, 76, 0},
                             {72, 0, 71, 69, 71, 72, 0, 0},
                             {69, 0, 72, 77, 76, 74, 72, 0},
                             {71, 0, 74, 79, 77, 74, 71, 0}};
    for (int bar = 0; bar < bars; ++bar) {
        const int c = bar % 4;
        const float barStart = float(bar) * 4.0f * beat;
        for (int b = 0; b < 4; ++b)
            s.tone(barStart + float(b) * beat, beat * 0.9f, ClipSynth::noteHz(roots[c]), 0.55f,
                   Wave::Triangle, 0.01f, 0.08f, beat * 0.6f);
        // Walks the three chord notes in turn and lifts the last two eighths an octave: over C
        // that is 60 64 67 60 64 67 72 76.
        for (int e = 0; e < 8; ++e)
            s.tone(barStart + float(e) * beat * 0.5f, beat * 0.45f,
                   ClipSynth::noteHz(chords[c][e % 3] + (e >= 6 ? 12 : 0)), 0.18f, Wave::Sine, 0.005f, 0.05f,
                   beat * 0.3f);
        const bool answer = bar >= 4; // the second half answers the first an octave lower on its last notes
        for (int e = 0; e < 8; ++e)
            if (const int note = melody[c][e]; note != 0)
                s.tone(barStart + float(e) * beat * 0.5f, beat * 0.48f,
                       ClipSynth::noteHz(note - (answer && e >= 6 ? 12 : 0)), 0.35f, Wave::Triangle, 0.01f,
                       0.06f, beat * 0.8f);
    }
    return s.finish("tune", 0.7f);
}
} // namespace

std::vector<ClipRef> ClipSynth::makeGameClips() {
    // The order here is the order in which the clip bank lists the names.
    return {click(), beep(), chime(), scanner(), cashDrawer(),    coin(),        door(),
            pick(),  drop(), place(), cardKey(), levelComplete(), levelFailed(), tune()};
}

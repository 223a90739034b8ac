// ClipSynth.h — makes the game's sounds from oscillators, envelopes and noise, so no sound files
// ship with it. Every clip is deterministic: the same samples on every run.
#pragma once
#include "platform/audio/AudioClip.h"

#include <string>
#include <vector>

class ClipSynth {
public:
    enum class Wave { Sine, Triangle, Square, Saw };

    static constexpr int kRate = 44100; // samples per second of every synthesised clip

    // A buffer `seconds` long. A looping buffer wraps release tails around to its start, so the
    // loop point is seamless.
    explicit ClipSynth(float seconds, bool looping = false);

    // Adds a note from `start` for `duration` seconds; the pitch glides to `endHz` when given.
    // `attack` and `release` are linear ramps in seconds; `decay` (seconds, 0 = none) makes the
    // level fall exponentially after the attack.
    void tone(float start, float duration, float hz, float amplitude, Wave wave = Wave::Sine,
              float attack = 0.005f, float release = 0.02f, float decay = 0.0f, float endHz = 0.0f);
    // A struck bell: a few inharmonic partials that die away over `decay` seconds.
    void bell(float start, float hz, float amplitude, float decay);
    // Seeded noise through a one-pole low-pass (`brightness` 0..1, 1 = unfiltered).
    void noise(float start, float duration, float amplitude, float brightness, float attack = 0.002f,
               float decay = 0.0f, unsigned seed = 1);
    // Scales the clip so its loudest sample is `peak` and returns it.
    ClipRef finish(std::string name, float peak = 0.8f);

    // Equal-tempered pitch of a MIDI note (69 = A4 = 440 Hz).
    static float noteHz(int midiNote);

    // Every clip of the game, by the names the clip bank gives them.
    static std::vector<ClipRef> makeGameClips();

private:
    void add(long index, float value);

    std::vector<float> samples_;
    bool looping_;
};

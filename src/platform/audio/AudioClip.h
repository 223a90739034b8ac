// AudioClip.h — a sound the game can play: mono float samples at one rate, made at start-up.
// Clips are shared read-only between sources and the mixer thread, so they never change once made.
#pragma once
#include "platform/Fields.h"

#include <memory>
#include <string>
#include <vector>

class AudioClip {
public:
    AudioClip(std::string name, int frequency, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; } // samples per second (44100 or 48000)
    int sampleCount() const { return int(samples_.size()); }
    float length() const { return float(samples_.size()) / float(frequency_); } // seconds
    const std::vector<float>& samples() const { return samples_; }              // -1..1
    // Largest absolute sample, 0 for a silent clip.
    float peak() const;

private:
    std::string name_;
    int frequency_;
    std::vector<float> samples_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

// A clip field shows as its name (or null). A scene wires clips from the clip bank; JSON cannot.
template <> struct FieldJson<ClipRef> {
    static Json write(const ClipRef& clip) { return clip ? Json(clip->name()) : Json(nullptr); }
    static bool read(const Json&, ClipRef&) { return false; }
    static void remap(ClipRef&, const RefRemap&) {}
};

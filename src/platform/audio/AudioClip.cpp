/*
 * Stores the samples it is given and scans them all on each peak() call.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

// A rate of zero or less becomes 44100, so length() never divides by zero.
AudioClip::AudioClip(std::string name, int frequency, std::vector<float> samples)
    : name_(std::move(name)), frequency_(frequency > 0 ? frequency : 44100), samples_(std::move(samples)) {}

float AudioClip::peak() const {
    float peak = 0.0f;
    for (float s : samples_)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

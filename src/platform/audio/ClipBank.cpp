#include "platform/audio/ClipBank.h"

#include "platform/Log.h"
#include "platform/audio/ClipSynth.h"

ClipBank::ClipBank(World&) : clips_(ClipSynth::makeGameClips()) {}

ClipRef ClipBank::get(std::string_view name) const {
    for (const ClipRef& clip : clips_)
        if (clip->name() == name) return clip;
    Log::error("No audio clip named '" + std::string(name) + "'");
    return nullptr;
}

bool ClipBank::has(std::string_view name) const {
    for (const ClipRef& clip : clips_)
        if (clip->name() == name) return true;
    return false;
}

std::vector<std::string> ClipBank::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const ClipRef& clip : clips_)
        out.push_back(clip->name());
    return out;
}

void ClipBank::add(ClipRef clip) {
    if (!clip) return;
    for (ClipRef& existing : clips_)
        if (existing->name() == clip->name()) {
            existing = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

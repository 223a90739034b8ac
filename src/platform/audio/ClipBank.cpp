#include "platform/audio/ClipBank.h"

#include "platform/Log.h"
#include "platform/audio/ClipSynth.h"

namespace {
// The clips are immutable and the same on every run, so every world of the process shares one
// synthesis (about 50 ms) instead of paying for it per test world. A world's own additions stay in
// its bank.
const std::vector<ClipRef>& gameClips() {
    static const std::vector<ClipRef> clips = ClipSynth::makeGameClips();
    return clips;
}
} // namespace

ClipBank::ClipBank(World&) : clips_(gameClips()) {}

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

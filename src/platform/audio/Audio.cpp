#include "platform/audio/Audio.h"

#include "platform/World.h"
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

Audio::Audio(World& world) : world_(world) {
    sources_.reserve(64);
    oneShots_.reserve(32);
}

Audio::~Audio() {
    // The device thread must stop reading the snapshot before the clips it points at go.
    device_.close();
}

void Audio::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}
void Audio::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}
void Audio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
}
float Audio::gainOf(const AudioSource& source) const {
    return masterVolume_ * (source.music ? musicVolume_ : effectsVolume_);
}

bool Audio::openDevice() {
    return device_.open(mixer_);
}

void Audio::closeDevice() {
    device_.close();
}

void Audio::add(AudioSource& source) {
    // A source listed twice would have its time advanced twice a frame.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void Audio::remove(AudioSource& source) {
    std::erase(sources_, &source);
    stopOneShots(source);
}

void Audio::playOneShot(AudioSource& source, ClipRef clip, float volumeScale) {
    // Each shot gets its own id, so overlapping plays from one source stay separate voices.
    oneShots_.push_back({source.handle(), std::move(clip), 0.0f, volumeScale, newVoiceId()});
}

void Audio::stopOneShots(const AudioSource& source) {
    std::erase_if(oneShots_, [&](const OneShot& shot) { return shot.owner == source.handle(); });
}

bool Audio::audible(const AudioSource& source) const {
    return !listenerPaused_ || source.ignoreListenerPause;
}

void Audio::pushVoice(uint64_t id, uint32_t seek, const ClipRef& clip, float time, float gain, bool loop) {
    gain = std::clamp(gain, 0.0f, 1.0f);
    // Voices past the limit are dropped for this frame but their clocks still run; sources are
    // pushed first, so one-shots lose out. Silent voices take no slot.
    if (snapshotCount_ >= Mixer::kMaxVoices || gain <= 0.0f) return;
    const size_t i = size_t(snapshotCount_++);
    snapshot_[i] = MixVoice{id, seek, clip.get(), double(time), gain, loop};
    held_[i] = clip;
}

void Audio::onUpdate() {
    // Sound runs on the unscaled clock: a time scale of 0 freezes the game, not the music.
    const float dt = world_.time().unscaledDeltaTime;
    snapshotCount_ = 0;

    for (AudioSource* source : sources_) {
        if (!source->playing || !source->clip) continue;
        const float length = source->clip->length();
        if (source->time != source->advancedTime_) {
            source->time = std::clamp(source->time, 0.0f, length);
            ++source->seek_;
        }
        const bool running = !source->paused && audible(*source);
        if (running) {
            source->time += dt;
            if (source->time >= length) {
                if (source->loop && length > 0.0f) {
                    source->time = std::fmod(source->time, length);
                } else {
                    source->playing = false;
                    source->time = 0.0f;
                }
            }
        }
        source->advancedTime_ = source->time;
        if (running && source->playing)
            pushVoice(source->voiceId_, source->seek_, source->clip, source->time,
                      source->volume * gainOf(*source), source->loop);
    }

    for (size_t i = 0; i < oneShots_.size();) {
        OneShot& shot = oneShots_[i];
        auto* owner = static_cast<AudioSource*>(Object::resolve(shot.owner));
        if (!owner) {
            oneShots_[i] = std::move(oneShots_.back());
            oneShots_.pop_back();
            continue;
        }
        if (audible(*owner)) {
            shot.time += dt;
            if (shot.time >= shot.clip->length()) {
                oneShots_[i] = std::move(oneShots_.back());
                oneShots_.pop_back();
                continue;
            }
            pushVoice(shot.id, 0, shot.clip, shot.time, owner->volume * shot.volumeScale * gainOf(*owner),
                      false);
        }
        ++i;
    }

    mixer_.publish(snapshot_.data(), snapshotCount_);
    // Clips no longer in the snapshot may go now: the mixer has been told to stop using them.
    for (size_t i = size_t(snapshotCount_); i < held_.size() && held_[i]; ++i)
        held_[i].reset();
}

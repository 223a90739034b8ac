#include "platform/audio/AudioSource.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/audio/Audio.h"

#include <algorithm>

void AudioSource::play() {
    if (paused) {
        unPause();
        return;
    }
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::warning("Cannot play the disabled audio source on '" + gameObject().name() + "'");
        return;
    }
    playing = true;
    time = 0.0f;
    advancedTime_ = 0.0f;
    voiceId_ = world().system<Audio>().newVoiceId();
}

void AudioSource::stop() {
    playing = false;
    paused = false;
    time = 0.0f;
    advancedTime_ = 0.0f;
    if (Audio* audio = gameObject().world().findSystem<Audio>()) audio->stopOneShots(*this);
}

void AudioSource::pause() {
    if (playing) paused = true;
}

void AudioSource::unPause() {
    paused = false;
}

void AudioSource::playOneShot(const ClipRef& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    world().system<Audio>().playOneShot(*this, oneShot, std::clamp(volumeScale, 0.0f, 1.0f));
}

void AudioSource::onEnable() {
    // A copy of a playing source starts silent: only playOnAwake starts it, with a voice of its own.
    playing = false;
    paused = false;
    world().system<Audio>().add(*this);
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    // A disabled source falls silent, as it would on a device: enabling it again starts over.
    playing = false;
    paused = false;
    time = 0.0f;
    advancedTime_ = 0.0f;
    if (Audio* audio = gameObject().world().findSystem<Audio>()) audio->remove(*this);
}

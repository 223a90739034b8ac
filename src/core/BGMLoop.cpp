#include "core/BGMLoop.h"

#include "core/GamePrefs.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"

RegisteredRef<BGMLoop> BGMLoop::BGM;

void BGMLoop::awake() {
    if (BGMLoop* registered = BGM.get(); registered && registered != this) {
        // A scene built again brought its own music object: the registered one keeps playing.
        world().destroy(gameObject());
        return;
    }
    BGM = *this;
    music = gameObject().getComponent<AudioSource>();
    world().dontDestroyOnLoad(gameObject());
    musicOn();
}

// Acts on settings 2 and 0 and otherwise changes nothing. A source already playing is not started
// again, so the track continues where it is.
void BGMLoop::musicOn() {
    const float setting = _GamePrefs::GetMusic();
    if (setting != 2.0f && setting != 0.0f) return;
    AudioSource* source = music.get();
    if (!source) return;
    source->ignoreListenerPause = true;
    source->volume = 1.0f;
    if (!source->isPlaying()) source->play();
}

// Mutes without stopping, so musicOn can bring the track back without a restart.
void BGMLoop::musicOff() {
    AudioSource* source = music.get();
    if (!source) return;
    source->ignoreListenerPause = false;
    source->volume = 0.0f;
}

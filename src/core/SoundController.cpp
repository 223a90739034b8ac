#include "core/SoundController.h"

#include "core/BGMLoop.h"
#include "core/GamePrefs.h"
#include "platform/World.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"

RegisteredRef<SoundController> SoundController::instance;

void SoundController::awake() {
    instance = *this;
    if (BGMLoop* bgm = BGMLoop::BGM.get()) GamePlayBGMusic = bgm->music;
}

void SoundController::start() {
    SetSettings();
    GamePlayMusicOn();
}

void SoundController::play(Ref<AudioSource> SoundController::*source) {
    if (SoundController* controller = instance.get())
        if (AudioSource* s = (controller->*source).get()) s->play();
}

void SoundController::SetSettings() {
    world().system<Audio>().setListenerPaused(_GamePrefs::GetSound() != 2.0f);
}

void SoundController::GamePlayMusicOn() {
    if (_GamePrefs::GetMusic() != 2.0f) return;
    AudioSource* music = GamePlayBGMusic.get();
    if (!music) return;
    if (!music->isPlaying()) music->play();
    music->music = true;
    music->ignoreListenerPause = true;
    music->volume = 1.0f;
}

void SoundController::GamePlayMusicOff() {
    AudioSource* music = GamePlayBGMusic.get();
    if (!music) return;
    music->ignoreListenerPause = false;
    music->volume = 0.0f;
}

void SoundController::playIgnoringPause(AudioSource* source) {
    // The setting must be tested here, because a source that ignores the listener pause is no
    // longer silenced by it.
    if (!source || _GamePrefs::GetSound() != 2.0f) return;
    source->ignoreListenerPause = true;
    source->play();
}

void SoundController::PlayNormalButtonSound() {
    playIgnoringPause(normalBtnSound.get());
}
void SoundController::PlayLevelCompleteSound() {
    playIgnoringPause(levelCompleteSound.get());
}
void SoundController::PlayLevelFailSound() {
    playIgnoringPause(levelFailedSound.get());
}

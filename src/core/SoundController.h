// SoundController.h — the named sound sources of a play scene, and the sound and music settings
// applied when the scene starts. Effects are silenced by the global audio pause; the music
// ignores the pause and is silenced by volume 0 instead.
#pragma once
#include "platform/Component.h"
#include "platform/Registered.h"

class AudioSource;

class SoundController : public Component {
public:
    static RegisteredRef<SoundController> instance; // the scene's controller

    Ref<AudioSource> normalBtnSound;
    Ref<AudioSource> levelCompleteSound;
    Ref<AudioSource> levelFailedSound;
    Ref<AudioSource> GamePlayBGMusic; // replaced by the persistent music source when there is one
    Ref<AudioSource> CollectSound;
    Ref<AudioSource> pickSound;
    Ref<AudioSource> dropSound;
    Ref<AudioSource> itemPlacement;
    Ref<AudioSource> scannerSound;
    Ref<AudioSource> cardMachineSound;
    Ref<AudioSource> onlineStoreOpen;
    Ref<AudioSource> onlineStoreBuy;
    Ref<AudioSource> onlineStoreClear;
    Ref<AudioSource> onlineStorePlusMinus;
    Ref<AudioSource> onlineStoreAddToCart;

    void SetSettings();
    void GamePlayMusicOn();
    void GamePlayMusicOff();
    void PlayNormalButtonSound();
    void PlayLevelCompleteSound();
    void PlayLevelFailSound();

    // Plays one of the named sources of the scene's controller, if both exist.
    static void play(Ref<AudioSource> SoundController::*source);

    FIELDS(SoundController, normalBtnSound, levelCompleteSound, levelFailedSound, GamePlayBGMusic,
           CollectSound, pickSound, dropSound, itemPlacement, scannerSound, cardMachineSound, onlineStoreOpen,
           onlineStoreBuy, onlineStoreClear, onlineStorePlusMinus, onlineStoreAddToCart)
    BINDABLE(SoundController, SetSettings, GamePlayMusicOn, GamePlayMusicOff, PlayNormalButtonSound,
             PlayLevelCompleteSound, PlayLevelFailSound)

protected:
    void awake() override;
    void start() override;

private:
    void playIgnoringPause(AudioSource* source);
};

// AudioSource.h — plays one clip on its object (music, a till's beep) plus any number of
// overlapping one-shots. Its playback time follows the world's unscaled clock, with or without a
// sound device, and stands still under the global listener pause unless it ignores that pause.
#pragma once
#include "platform/Component.h"
#include "platform/audio/AudioClip.h"

#include <cstdint>

class AudioSource : public Component {
public:
    // Settings (from the scene)
    ClipRef clip;                     // what play() plays
    float volume = 1.0f;              // 0..1
    bool loop = false;                // starts over at the end instead of stopping
    bool playOnAwake = false;         // plays whenever the source becomes enabled
    bool ignoreListenerPause = false; // goes on under the global pause (music, the pause menu's click)
    bool music = false;               // on the music volume instead of the effects volume

    // State
    float time = 0.0f; // seconds into the clip; setting it moves the playback position

    // Starts the clip from the beginning, or resumes it where pause() left it.
    void play();
    // Stops the clip and this source's one-shots; time returns to 0.
    void stop();
    void pause();
    void unPause();
    // True from play() until the clip ends or is stopped; one-shots do not count.
    bool isPlaying() const { return playing; }
    bool isPaused() const { return paused; }
    // Plays `oneShot` once over whatever else this source plays, at volume * volumeScale.
    void playOneShot(const ClipRef& oneShot, float volumeScale = 1.0f);

    FIELDS(AudioSource, clip, volume, loop, playOnAwake, ignoreListenerPause, music, time, playing, paused)
    BINDABLE(AudioSource, play, stop, pause, unPause)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Audio;

    bool playing = false;
    bool paused = false;
    // The time the audio system last wrote: a different value means the game moved the position.
    float advancedTime_ = 0.0f;
    uint32_t seek_ = 0;
    uint64_t voiceId_ = 0; // tells one playback from the next for the mixer
};

// Audio.h — the world's sound: the global listener pause and volume, the clock of every playing
// source and one-shot, and the hand-over to the mixer thread when a sound device is open.
// Reached as world.system<Audio>(); without openDevice() it is the silent device of headless runs,
// which keeps time exactly as the real one does.
#pragma once
#include "platform/Object.h"
#include "platform/WorldSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"

#include <array>
#include <cstdint>
#include <vector>

class AudioSource;
class World;

class Audio final : public WorldSystem {
public:
    explicit Audio(World& world);
    ~Audio() override;

    // The global listener pause: while it is on, every source that does not ignore it is silent
    // and its time stands still.
    void setListenerPaused(bool paused) { listenerPaused_ = paused; }
    bool listenerPaused() const { return listenerPaused_; }
    // Overall volume applied on top of every source, 0..1.
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    // The two groups under the master volume, 0..1: sources marked as music, and every other.
    void setMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }
    // What a source's volume is multiplied by: master times its group's volume.
    float gainOf(const AudioSource& source) const;

    // Opens SDL's sound device; false (logged) when there is none, and the game goes on silent.
    // Headless runs never call it.
    bool openDevice();
    void closeDevice();
    bool deviceOpen() const { return device_.isOpen(); }
    const AudioDevice& device() const { return device_; }

    // The mixer the device pulls from; tests mix from it directly.
    Mixer& mixer() { return mixer_; }
    // Voices in the latest snapshot: what a listener would hear now.
    int audibleVoiceCount() const { return snapshotCount_; }
    int oneShotCount() const { return int(oneShots_.size()); }

    void onUpdate() override;

private:
    friend class AudioSource;
    struct OneShot {
        ObjectHandle owner; // the source that played it
        ClipRef clip;
        float time = 0.0f;
        float volumeScale = 1.0f;
        uint64_t id = 0;
    };

    void add(AudioSource& source);
    void remove(AudioSource& source);
    void playOneShot(AudioSource& source, ClipRef clip, float volumeScale);
    void stopOneShots(const AudioSource& source);
    uint64_t newVoiceId() { return ++lastVoiceId_; }
    bool audible(const AudioSource& source) const;
    void pushVoice(uint64_t id, uint32_t seek, const ClipRef& clip, float time, float gain, bool loop);

    World& world_;
    bool listenerPaused_ = false;
    float masterVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::vector<AudioSource*> sources_; // enabled sources, playing or not
    std::vector<OneShot> oneShots_;
    uint64_t lastVoiceId_ = 0;

    // The snapshot handed to the mixer, and the clips it points at, held until the next one.
    std::array<MixVoice, Mixer::kMaxVoices> snapshot_{};
    std::array<ClipRef, Mixer::kMaxVoices> held_{};
    int snapshotCount_ = 0;

    Mixer mixer_;
    AudioDevice device_;
};

/*
 * Connects a Mixer to an SDL output device. open() starts SDL's audio subsystem, opens the default
 * device, records the rate and channel count it got and unpauses it; SDL then calls callback() on
 * its own thread, and the mixer fills each buffer. close() undoes this and also tidies up after a
 * failed open. The mixer has to outlive the open device, which keeps a plain pointer to it.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/Log.h"
#include "platform/audio/Mixer.h"

#include <SDL.h>

AudioDevice::~AudioDevice() {
    close();
}

bool AudioDevice::open(Mixer& mixer) {
    if (device_ != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::error(std::string("No sound: the audio system did not start: ") + SDL_GetError());
        return false;
    }
    ownsSubsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &AudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Set before the device exists, because callback() uses it without a check.
    mixer_ = &mixer;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        Log::error(std::string("No sound: the audio device did not open: ") + SDL_GetError());
        close();
        return false;
    }
    rate_ = have.freq;
    channels_ = have.channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    // The device opens paused, so the mixer knows the rate before the first pull.
    mixer.setOutputRate(rate_);
    SDL_PauseAudioDevice(device_, 0);
    Log::info("Sound: " + driver_ + " device at " + std::to_string(rate_) + " Hz, " +
              std::to_string(channels_) + " channel(s)");
    return true;
}

void AudioDevice::close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_); // waits for a running callback to finish
    device_ = 0;
    mixer_ = nullptr;
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
}

void AudioDevice::setPaused(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioDevice::callback(void* userdata, uint8_t* stream, int bytes) {
    auto* self = static_cast<AudioDevice*>(userdata);
    const int channels = self->channels_ > 0 ? self->channels_ : 2;
    // `bytes` covers all channels: 4096 bytes of stereo floats are 4096 / 4 / 2 = 512 frames.
    const int frames = bytes / int(sizeof(float)) / channels;
    self->mixer_->mix(reinterpret_cast<float*>(stream), frames, channels);
}

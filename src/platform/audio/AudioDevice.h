// AudioDevice.h — the SDL2 sound output: opens the default device and lets its callback pull
// samples from the mixer. Headless runs never create one.
#pragma once
#include <cstdint>
#include <string>

class Mixer;

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the device (float stereo, about 10 ms buffers) and starts pulling from `mixer`.
    // False, with the reason logged, when there is no usable device.
    bool open(Mixer& mixer);
    void close();
    bool isOpen() const { return device_ != 0; }
    void setPaused(bool paused);

    int rate() const { return rate_; } // samples per second the device runs at
    int channels() const { return channels_; }
    const std::string& driver() const { return driver_; }

private:
    static void callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    bool ownsSubsystem_ = false;
    Mixer* mixer_ = nullptr;
    int rate_ = 0;
    int channels_ = 0;
    std::string driver_;
};

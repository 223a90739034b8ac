// audio_bench — what sound costs: the device thread mixing one 512-frame stereo buffer with many
// voices, the main thread's per-frame audio update, and making every clip at start-up.
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/Mixer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void mixBuffer(benchmark::State& state) {
    World world;
    // This reference must outlive the voices, which hold only the raw pointer from tune.get().
    const ClipRef tune = world.system<ClipBank>().get("tune");
    Mixer mixer;
    mixer.setOutputRate(48000);
    std::vector<MixVoice> voices;
    // Each voice gets its own nonzero first value, counting from 1, and a fourth value 0.1 above
    // the previous voice's, so voice i = 15 gets 1.5.
    for (int i = 0; i < state.range(0); ++i)
        voices.push_back({uint64_t(i + 1), 0, tune.get(), 0.1 * i, 0.5f, true});
    // 512 frames of 2 channels need 1,024 floats; the size must agree with the arguments passed to
    // mix() below.
    std::vector<float> out(512 * 2);
    for (auto _ : state) {
        // Publishing sits inside the loop, so handing over the voice list is timed together with
        // the mix.
        mixer.publish(voices.data(), int(voices.size()));
        mixer.mix(out.data(), 512, 2);
        benchmark::DoNotOptimize(out.data());
    }
    // About 10.67 ms, from 48 frames per millisecond. It has to follow any change to the output
    // rate or the frame count.
    state.counters["buffer_ms_budget"] = 512.0 / 48.0; // real time one buffer lasts, ms
}
BENCHMARK(mixBuffer)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void audioFrameUpdate(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    const ClipRef tune = world.system<ClipBank>().get("tune");
    for (int i = 0; i < state.range(0); ++i) {
        auto& source = world.createObject("Speaker").addComponent<AudioSource>();
        source.clip = tune;
        source.loop = true;
        source.play();
    }
    Audio& audio = world.system<Audio>();
    // Calls the audio system directly rather than stepping the world, which keeps the other
    // systems' work out of the figure.
    for (auto _ : state)
        audio.onUpdate();
}
BENCHMARK(audioFrameUpdate)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void synthesiseClips(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ClipSynth::makeGameClips());
}
BENCHMARK(synthesiseClips)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

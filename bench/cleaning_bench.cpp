// cleaning_bench.cpp — one frame of scrubbing a stain with the "Clean" button held: the erase
// around the brush and the progress count, in the plain form (every pixel read, tested, written
// back and counted, the whole texture uploaded) beside the broom's form (the brush's box only, a
// running count, only the changed rectangle uploaded), on 256², 1024² and 2048² stains. Both run
// on the same pixels; the tests check that they agree to the bit.
//
// Brush: "default radius" is the broom's default 0.1 of the width (so it grows with the texture);
// "fixed brush" is 26 pixels (0.1 of 256) on every size, where the broom's cost must not grow.
#include "cleaning/StainCanvas.h"
#include "cleaning/StainMaker.h"
#include "platform/render/Texture2D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr float kDefaultRadius = 0.1f;     // fraction of the width
constexpr float kFixedBrushPixels = 25.6f; // the default radius on a 256-pixel stain
constexpr float kAmount = 0.1f / 60.0f;    // default alpha rate at 60 frames a second

// Where the brush is on frame `i`: a slow loop over the stain, as a player sweeps.
Vec2 brushAt(int64_t i) {
    const float t = float(i % 3600) * 0.01f;
    return {0.5f + 0.3f * std::cos(t), 0.5f + 0.3f * std::sin(t * 1.3f)};
}

float radiusFor(int size, bool fixedBrush) {
    return fixedBrush ? kFixedBrushPixels / float(size) : kDefaultRadius;
}

// A fresh stain every kFramesPerStain frames (outside the timing), so the brush never sweeps over
// pixels it has already cleared and every frame does a fresh stain's work.
constexpr int64_t kFramesPerStain = 600;

// Runs one scrubbing frame per iteration; `frameOnCanvas(canvas, uv, radius)` returns the bytes
// the frame uploads.
template <class Frame> void scrub(benchmark::State& state, bool fixedBrush, Frame frameOnCanvas) {
    const int size = int(state.range(0));
    const auto source = makeStainTexture(1, StainShape::Blot, size);
    auto canvas = std::make_unique<StainCanvas>(*source);
    const float radius = radiusFor(size, fixedBrush);
    int64_t frame = 0;
    double uploaded = 0.0;
    for (auto _ : state) {
        if (++frame % kFramesPerStain == 0) {
            state.PauseTiming();
            canvas = std::make_unique<StainCanvas>(*source);
            state.ResumeTiming();
        }
        uploaded += frameOnCanvas(*canvas, brushAt(frame), radius);
    }
    state.counters["uploadBytes/frame"] = uploaded / double(std::max<int64_t>(frame, 1));
}

void fullScan(benchmark::State& state, bool fixedBrush) {
    scrub(state, fixedBrush, [](StainCanvas& canvas, Vec2 uv, float radius) {
        canvas.eraseFullScan(uv, radius, kAmount);
        benchmark::DoNotOptimize(canvas.progressFullScan());
        return double(canvas.width()) * double(canvas.height()) * 4.0; // the whole texture
    });
}

void brushBox(benchmark::State& state, bool fixedBrush) {
    scrub(state, fixedBrush, [](StainCanvas& canvas, Vec2 uv, float radius) {
        const PixelRect changed = canvas.erase(uv, radius, kAmount);
        benchmark::DoNotOptimize(canvas.progress());
        return double(changed.width) * double(changed.height) * 4.0;
    });
}

void FullScan_DefaultRadius(benchmark::State& state) {
    fullScan(state, false);
}
void BrushBox_DefaultRadius(benchmark::State& state) {
    brushBox(state, false);
}
void FullScan_FixedBrush(benchmark::State& state) {
    fullScan(state, true);
}
void BrushBox_FixedBrush(benchmark::State& state) {
    brushBox(state, true);
}

} // namespace

BENCHMARK(FullScan_DefaultRadius)->Arg(256)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BrushBox_DefaultRadius)->Arg(256)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullScan_FixedBrush)->Arg(256)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BrushBox_FixedBrush)->Arg(256)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

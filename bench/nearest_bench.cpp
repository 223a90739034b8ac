// nearest_bench.cpp — the nearest-target search of the sample scene at its intended size: 10,000
// seekers and 10,000 targets spread over the ground, the grid (rebuilt every frame, as targets
// move) against the all-pairs scan in one run. Both are checked to give identical answers first.
#include "sample/NearestTargetSearch.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

struct Scene {
    std::vector<Vec3> seekers, targets;
};

const Scene& scene(int count) {
    static std::vector<std::pair<int, Scene>> made;
    for (auto& [n, s] : made)
        if (n == count) return s;
    Scene s;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-100.0f, 100.0f);
    for (int i = 0; i < count; ++i) {
        s.seekers.push_back({d(rng), 0.5f, d(rng)});
        s.targets.push_back({d(rng), 0.5f, d(rng)});
    }
    std::vector<int> scan, grid;
    findNearestBruteForce(s.seekers, s.targets, scan);
    NearestTargetGrid g;
    g.build(s.targets);
    g.findAll(s.seekers, grid);
    if (scan != grid) {
        std::fprintf(stderr, "the grid's answers differ from the scan's at %d points\n", count);
        std::exit(1);
    }
    made.emplace_back(count, std::move(s));
    return made.back().second;
}

void BM_NearestBruteForce(benchmark::State& state) {
    const Scene& s = scene(int(state.range(0)));
    std::vector<int> out;
    for (auto _ : state) {
        findNearestBruteForce(s.seekers, s.targets, out);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_NearestGrid(benchmark::State& state) {
    const Scene& s = scene(int(state.range(0)));
    NearestTargetGrid grid;
    std::vector<int> out;
    for (auto _ : state) {
        grid.build(s.targets);
        grid.findAll(s.seekers, out);
        benchmark::DoNotOptimize(out.data());
    }
}

} // namespace

BENCHMARK(BM_NearestBruteForce)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearestGrid)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

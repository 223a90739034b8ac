// raw_nav_bench.cpp — the reference for nav_bench's crowd: a plain dtCrowd on the same baked mesh
// with the same agents, destinations and avoidance settings, stepped with nothing in between. An
// agent within half a metre of its target (by the crowd's own corners) gets the next one.
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/nav/Navigation.h"

#include "NavBenchStore.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Wraps a Detour crowd with its own query object, which snaps positions to the mesh before the
// crowd sees them. The benchmark adds agents, gives each a destination and lets them walk for a
// simulated second; then each timed frame replaces the targets of agents that have arrived and
// updates the crowd. Agent numbers double as indices into the target list, which works because
// agents are only ever added.
struct RawCrowd {
    dtCrowd* crowd = dtAllocCrowd();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtQueryFilter filter;
    std::vector<Vec3> targets;

    explicit RawCrowd(dtNavMesh* mesh) {
        query->init(mesh, 4096);
        crowd->init(128, 0.6f, mesh);
        // Copied first so that the settings not named here keep Detour's defaults. Agents use slot
        // 0 because their parameters start zeroed.
        dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
        avoidance.velBias = 0.5f;
        avoidance.adaptiveDivs = 5;
        avoidance.adaptiveRings = 2;
        avoidance.adaptiveDepth = 2;
        crowd->setObstacleAvoidanceParams(0, &avoidance);
        // Crowd and query get the same flags, so points are snapped only to polygons the crowd may
        // cross.
        crowd->getEditableFilter(0)->setIncludeFlags(1);
        filter.setIncludeFlags(1);
    }
    ~RawCrowd() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }

    // The ranges scale with the radius: 0.3 gives 3.6 for neighbours and 9 for path optimisation.
    void add(Vec3 position) {
        dtCrowdAgentParams p{};
        p.radius = 0.3f;
        p.height = 1.8f;
        p.maxAcceleration = 8.0f;
        p.maxSpeed = 3.5f;
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.separationWeight = 2.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                        DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        const float extents[3] = {1.2f, 1.8f, 1.2f};
        float onMesh[3];
        dtPolyRef ref = 0;
        query->findNearestPoly(&position.x, extents, &filter, &ref, onMesh);
        crowd->addAgent(onMesh, &p);
        targets.push_back(position);
    }

    // With no polygon in the search box the agent keeps its old target. The snapped point is
    // stored, since remaining measures to it.
    void moveTo(int agent, Vec3 target) {
        const float extents[3] = {5.0f, 3.0f, 5.0f};
        float onMesh[3];
        dtPolyRef ref = 0;
        query->findNearestPoly(&target.x, extents, &filter, &ref, onMesh);
        if (!ref) return;
        crowd->requestMoveTarget(agent, ref, onMesh);
        targets[size_t(agent)] = Vec3(onMesh[0], onMesh[1], onMesh[2]);
    }

    // Distance left along the crowd's corners: what a plain crowd program checks for arrival.
    float remaining(int agent) const {
        const dtCrowdAgent* a = crowd->getAgent(agent);
        // A path still being planned counts as very far, so it is not taken for an arrival.
        if (a->targetState != DT_CROWDAGENT_TARGET_VALID) return 1e9f;
        float length = 0.0f;
        const float* previous = a->npos;
        for (int i = 0; i < a->ncorners; ++i) {
            length += dtVdist(previous, &a->cornerVerts[i * 3]);
            previous = &a->cornerVerts[i * 3];
        }
        // The crowd keeps only the next few corners. If the last is not the path's end, the
        // straight line to the target is added: corners 3 and 4 metres apart with 10 beyond give
        // 17.
        if (a->ncorners == 0 || !(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END))
            length += dtVdist(previous, &targets[size_t(agent)].x);
        return length;
    }
};

// One frame, out of line as nav_bench's is (for callgrind --toggle-collect='*oneCrowdFrame*').
[[gnu::noinline]] int oneCrowdFrame(World& world, RawCrowd& raw, int count) {
    int replans = 0;
    for (int i = 0; i < count; ++i)
        if (raw.remaining(i) <= 0.5f) {
            raw.moveTo(i, randomNavBenchSpot(world));
            ++replans;
        }
    raw.crowd->update(1.0f / 60.0f, nullptr);
    return replans;
}

void crowdFrame(benchmark::State& state) {
    Log::setEcho(false);
    World world(World::Config{1.0f / 60.0f, 7});
    buildNavBenchStore(world);
    Navigation& navigation = world.system<Navigation>();
    navigation.bake();
    RawCrowd raw(navigation.detourMesh());
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i)
        raw.add(randomNavBenchSpot(world));
    raw.crowd->update(1.0f / 60.0f, nullptr);
    for (int i = 0; i < count; ++i)
        raw.moveTo(i, randomNavBenchSpot(world));
    for (int i = 0; i < 60; ++i)
        raw.crowd->update(1.0f / 60.0f, nullptr);

    int replans = 0;
    for (auto _ : state)
        replans += oneCrowdFrame(world, raw, count);
    state.counters["agents"] = double(count);
    state.counters["replans/frame"] = benchmark::Counter(double(replans), benchmark::Counter::kAvgIterations);
}
BENCHMARK(crowdFrame)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);
// The same for a set number of frames, for an instruction count that compares like with like.
BENCHMARK(crowdFrame)
    ->Name("crowdFrameFor600Frames")
    ->Arg(8)
    ->Arg(64)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

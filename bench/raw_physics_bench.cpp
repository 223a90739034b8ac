// raw_physics_bench.cpp — the reference for physics_bench: the same floor and 200 boxes in a plain
// btDiscreteDynamicsWorld, set up as the engine sets up its own (static bounds not refreshed each
// step), with nothing in between. Cases carry the names of the engine's cases they answer.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Builds a floor and a grid of boxes, then steps the world until they rest, all before any timing.
// The benchmarks then time steps with the boxes asleep or kept awake, or a ray cast along one row.
struct RawBoxScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape floorShape{btVector3(50, 0.5f, 50)};
    btBoxShape boxShape{btVector3(0.25f, 0.25f, 0.25f)};
    // The world holds plain pointers to these bodies, so the destructor removes them before they
    // are freed.
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit RawBoxScene(bool keepAwake) {
        world.setForceUpdateAllAabbs(false);
        // Set before the bodies are added, because adding a body hands it the world's gravity.
        world.setGravity(btVector3(0, -9.81f, 0));
        add(floorShape, 0.0f, btVector3(0, -0.5f, 0));
        for (int i = 0; i < 200; ++i)
            add(boxShape, 1.0f, btVector3(float(i % 20) * 1.5f - 15.0f, 0.25f, float(i / 20) * 1.5f - 7.5f));
        // Four simulated seconds, beyond Bullet's default two-second sleep delay. Zero substeps
        // makes each call one step of exactly 0.02.
        for (int i = 0; i < 200; ++i)
            world.stepSimulation(0.02f, 0);
        if (keepAwake)
            for (auto& body : bodies)
                if (body->getInvMass() > 0.0f) body->forceActivationState(DISABLE_DEACTIVATION);
    }

    // Zero mass makes a static body and leaves its inertia zero. The shape is shared, not copied,
    // and must outlive the body.
    void add(btCollisionShape& shape, float mass, btVector3 position) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(position);
        info.m_angularDamping = 1.0f - std::exp(-0.05f); // the engine's default angular drag
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }

    ~RawBoxScene() {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }
};

void restingBoxesAsleep(benchmark::State& state) {
    RawBoxScene scene(false);
    for (auto _ : state)
        scene.world.stepSimulation(0.02f, 0);
}
BENCHMARK(restingBoxesAsleep)->Unit(benchmark::kMicrosecond);

void restingBoxesAwake(benchmark::State& state) {
    RawBoxScene scene(true);
    for (auto _ : state)
        scene.world.stepSimulation(0.02f, 0);
}
BENCHMARK(restingBoxesAwake)->Unit(benchmark::kMicrosecond);

void rayAcrossTheBoxes(benchmark::State& state) {
    RawBoxScene scene(false);
    // Height 0.25 and z = 0 pass through the centres of row 5 (5 * 1.5 - 7.5 = 0).
    const btVector3 from(-20, 0.25f, 0), to(30, 0.25f, 0);
    for (auto _ : state) {
        // Fresh each time, since a callback keeps its closest hit.
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        scene.world.rayTest(from, to, ray);
        benchmark::DoNotOptimize(ray.m_collisionObject);
    }
}
BENCHMARK(rayAcrossTheBoxes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

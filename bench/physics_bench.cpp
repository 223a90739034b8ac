// Cost of the physics step and of queries in a store-sized scene.
#include "platform/World.h"
#include "platform/input/VirtualControls.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/player/FirstPersonController.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

namespace {

// A floor with 200 boxes standing on it in a 20 x 10 grid, settled.
struct BoxScene {
    // Must stay the first member: physics is initialised from it, and the body pointers refer to
    // objects it holds.
    World world{World::Config{1.0f / 50.0f, 1}};
    Physics& physics = world.system<Physics>();
    std::vector<Rigidbody*> boxes;

    // The floor is 1 thick and centred at y = -0.5, so its top is at 0 and a 0.5 box centred at
    // 0.25 just touches it. Box 23 has column 3 and row 1, which puts it at x = -10.5, z = -6.
    explicit BoxScene(bool keepAwake) {
        GameObject& floor = world.createObject("Floor");
        floor.transform().setPosition(Vec3(0, -0.5f, 0));
        floor.addComponent<BoxCollider>().size = Vec3(100, 1, 100);
        for (int i = 0; i < 200; ++i) {
            GameObject& box = world.createObject("Box");
            box.transform().setPosition(
                Vec3(float(i % 20) * 1.5f - 15.0f, 0.25f, float(i / 20) * 1.5f - 7.5f));
            box.addComponent<BoxCollider>().size = Vec3(0.5f);
            boxes.push_back(&box.addComponent<Rigidbody>());
        }
        // 200 steps of 1/50 s, longer than Bullet's default two seconds of rest before a body may
        // sleep.
        world.runFor(4.0f);
        // Done after settling, so both variants start from the same resting layout.
        // forceActivationState sets the state whatever the body's current one is, which also wakes
        // boxes already asleep.
        if (keepAwake)
            for (Rigidbody* rb : boxes)
                rb->bulletBody()->forceActivationState(DISABLE_DEACTIVATION);
    }
};

// Times the physics step alone, called directly with 0.02 s, the same 1/50 s step the world is
// configured with.
void restingBoxesAsleep(benchmark::State& state) {
    BoxScene scene(false);
    for (auto _ : state)
        scene.physics.onPhysicsStep(0.02f);
    state.SetLabel("200 boxes asleep on a floor");
}
BENCHMARK(restingBoxesAsleep)->Unit(benchmark::kMicrosecond);

void restingBoxesAwake(benchmark::State& state) {
    BoxScene scene(true);
    for (auto _ : state)
        scene.physics.onPhysicsStep(0.02f);
    state.SetLabel("200 boxes resting, kept awake (worst case)");
}
BENCHMARK(restingBoxesAwake)->Unit(benchmark::kMicrosecond);

void frameWithWalkingPlayer(benchmark::State& state) {
    BoxScene scene(false);
    GameObject& player = scene.world.createObject("Player");
    // On the floor's top surface and clear of the boxes, whose nearest row is at z = -7.5.
    player.transform().setPosition(Vec3(0, 0, -20));
    player.addComponent<FirstPersonController>();
    scene.world.system<VirtualControls>().setStick(Vec2(0.3f, 0.0f));
    for (auto _ : state)
        scene.world.step();
    state.SetLabel("whole frame: one step, a walking player, 200 sleeping boxes");
}
BENCHMARK(frameWithWalkingPlayer)->Unit(benchmark::kMicrosecond);

void rayAcrossTheBoxes(benchmark::State& state) {
    BoxScene scene(false);
    for (auto _ : state) {
        // Runs along the row at z = 0, boxes 100 to 119, at the height of their centres. The first
        // face in its way is at x = -15.25, 4.75 from the origin, and the length of 50 reaches
        // past the last box at x = 13.5.
        auto hit = scene.physics.raycast(Vec3(-20, 0.25f, 0), Vec3(1, 0, 0), 50.0f);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(rayAcrossTheBoxes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

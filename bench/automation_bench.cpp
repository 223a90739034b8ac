// Cost of answering automation commands on a scene of a thousand objects: a lookup by path with
// the component's fields (get), a query over every object, and a one-frame step of an idle scene.
#include "platform/World.h"
#include "platform/automation/AutomationDriver.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class Stocked : public Component {
public:
    int count = 12;
    float price = 3.5f;
    std::string itemName = "Soap";
    FIELDS(Stocked, count, price, itemName)
};

// 10 aisles of 10 shelves of 10 slots; every slot carries a Stocked.
void buildStore(World& world) {
    GameObject& store = world.createObject("Store");
    for (int a = 0; a < 10; ++a) {
        GameObject& aisle = world.createObject("Aisle" + std::to_string(a), &store.transform());
        for (int s = 0; s < 10; ++s) {
            GameObject& shelf = world.createObject("Shelf" + std::to_string(s), &aisle.transform());
            for (int k = 0; k < 10; ++k)
                world.createObject("Slot" + std::to_string(k), &shelf.transform()).addComponent<Stocked>();
        }
    }
}

void command(benchmark::State& state, const char* line) {
    World world(World::Config{1.0f / 60.0f, 1});
    buildStore(world);
    AutomationDriver driver(world);
    for (auto _ : state)
        benchmark::DoNotOptimize(driver.handleLine(line));
}

void getFields(benchmark::State& state) {
    command(state, R"({"cmd":"get","path":"Store/Aisle9/Shelf9/Slot9","component":"Stocked"})");
}
void queryEveryObject(benchmark::State& state) {
    command(state, R"({"cmd":"query","component":"Stocked"})");
}
void stepOneFrame(benchmark::State& state) {
    command(state, R"({"cmd":"step","frames":1})");
}
void ping(benchmark::State& state) {
    command(state, R"({"cmd":"ping"})");
}

BENCHMARK(ping);
BENCHMARK(getFields);
BENCHMARK(queryEveryObject);
BENCHMARK(stepOneFrame);

} // namespace

BENCHMARK_MAIN();

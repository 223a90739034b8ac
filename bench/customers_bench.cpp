// customers_bench.cpp — one headless frame of the stocked, open store scene with its customers
// shopping: walking in, taking goods, queueing and, billed at once, walking out again.
#include "StoreBenchKit.h"

#include "daycycle/TimeManager.h"
#include "platform/Registered.h"
#include "platform/nav/Navigation.h"
#include "store/CheckOutCounter.h"
#include "store/Customer.h"
#include "store/CustomerManger.h"
#include "store/StoreManger.h"

#include <benchmark/benchmark.h>

namespace {

// The player's side of the counter, cut short: the front customer's goods are billed the moment
// they lie on the counter, and the payment completes at once.
void billFront(World& world, CheckOutCounter& counter) {
    Customer* front = counter.frontCustomer();
    if (!front || !front->itemsPlaced || counter.payingCash) return;
    for (const PickedItem& picked : front->pickedItems)
        if (GameObject* item = picked.item.get()) world.destroy(*item);
    front->pickedItems.clear();
    front->PayCash();
    front->MoveToStartPos();
}

// One frame, out of line for an instruction count of the frames alone
// (callgrind --toggle-collect='*oneShoppingFrame*').
[[gnu::noinline]] void oneShoppingFrame(World& world, CheckOutCounter& counter) {
    world.step();
    billFront(world, counter);
}

void customersShopping(benchmark::State& state) {
    const int customers = int(state.range(0));
    World world(World::Config{1.0f / 60.0f, 1});
    loadStore(world);
    CustomerManger* spawner = world.findFirst<CustomerManger>(true);
    CheckOutCounter* counter = world.findFirst<CheckOutCounter>(true);
    if (!spawner || !counter) {
        state.SkipWithError("the store has no customers or no counter");
        return;
    }
    openForCustomers(world, *spawner, customers);
    requireStockedStore(world, "customersShopping");
    // Let them all in and well into their visits.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        world.step();
        billFront(world, *counter);
        if (frame % 120 == 0) stockEveryShelf(world);
    }
    int frames = 0;
    for (auto _ : state) {
        oneShoppingFrame(world, *counter);
        if (++frames % 120 == 0) {
            state.PauseTiming();
            stockEveryShelf(world);
            state.ResumeTiming();
        }
    }
    state.counters["active"] = double(spawner->activeCustomers);
    state.counters["agents"] = double(world.system<Navigation>().agentCount());
}
// The number of customers is the argument; 8, 32 and 128 show how the cost grows with it.
BENCHMARK(customersShopping)->ArgName("customers")->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);
// The same for a set number of frames, for instruction counts.
BENCHMARK(customersShopping)
    ->Name("customersShoppingFor600Frames")
    ->ArgName("customers")
    ->Arg(8)
    ->Arg(128)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// store_bench.cpp — the headless cost of one frame of the store scene with every shelf stocked:
// the frame a test, a benchmark or the automation protocol pays; and of a frame of the store's
// working day, open with its customers shopping and every one of them billed at the counter and
// paid at the terminal, as the player does it.
#include "StoreBenchKit.h"

#include "core/Interactor.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "store/CheckOutCounter.h"
#include "store/Customer.h"
#include "store/CustomerManger.h"
#include "store/PaymentManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

void storeFrame(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    loadStore(world);
    world.step(2);
    stockEveryShelf(world);
    requireStockedStore(world, "storeFrame");
    world.step(120); // let the physics settle
    size_t objects = world.allObjects().size();
    for (auto _ : state)
        world.step();
    state.counters["objects"] = double(objects);
}
BENCHMARK(storeFrame)->Unit(benchmark::kMicrosecond);

// The player's side of the sale, one step a frame: the pointer on the front customer's next item
// on the counter, a tap that bills it, and once the last is billed, the change counted out or
// the bill typed on the card machine.
class Cashier {
public:
    Cashier(World& world, CheckOutCounter& counter, PaymentManager& terminal)
        : world_(world), counter_(counter), terminal_(terminal) {}
    int sales = 0;

    void frame() {
        if (counter_.payingCash) {
            pay();
            return;
        }
        Customer* front = counter_.frontCustomer();
        const Camera* camera = counter_.counterCamera.get();
        if (!front || !front->itemsPlaced || front->pickedItems.empty() || !camera) return;
        GameObject* item = front->pickedItems.front().item.get();
        if (!item) return;
        Vec3 centre = item->transform().position(); // of its box, which the tap's ray must meet
        if (const BoxCollider* box = item->getComponentInChildren<BoxCollider>())
            centre = box->transform().transformPoint(box->center);
        const Vec3 at = camera->worldToScreenPoint(centre);
        const Vec2 pointer(at.x, at.y);
        Input& input = world_.system<Input>();
        if (input.pointerPosition() != pointer)
            input.injectPointerMove(pointer); // there from the next frame's input on
        else
            counter_.PickItemFromCounter();
    }

private:
    void pay() {
        const GameObject* cash = terminal_.changePanel.get();
        const GameObject* card = terminal_.cardPanel.get();
        if (cash && cash->activeSelf()) {
            terminal_.Clear();
            terminal_.AddChange(terminal_.changeToGive);
            terminal_.GiveChange();
        } else if (card && card->activeSelf()) {
            char typed[32];
            std::snprintf(typed, sizeof typed, "%.2f", double(terminal_.totalPrice));
            terminal_.enteredAmount.clear();
            terminal_.EnterAmount(typed);
            terminal_.CardOk();
        }
        if (!counter_.payingCash) ++sales;
    }

    World& world_;
    CheckOutCounter& counter_;
    PaymentManager& terminal_;
};

// One frame of the day, out of line for an instruction count of the frames alone
// (callgrind --toggle-collect='*oneStoreDayFrame*').
[[gnu::noinline]] void oneStoreDayFrame(World& world, Cashier& cashier) {
    world.step();
    cashier.frame();
}

void storeDayFrame(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    loadStore(world);
    CustomerManger* spawner = world.findFirst<CustomerManger>(true);
    CheckOutCounter* counter = world.findFirst<CheckOutCounter>(true);
    PaymentManager* terminal = world.findFirst<PaymentManager>(true);
    Interactor* player = world.findFirst<Interactor>(true);
    if (!spawner || !counter || !terminal || !player) {
        std::fprintf(stderr,
                     "storeDayFrame: the store has no customers, counter, payment terminal or player\n");
        std::exit(1);
    }
    const int customers = 8;
    openForCustomers(world, *spawner, customers);
    requireStockedStore(world, "storeDayFrame");
    counter->HoldCounter(*player); // the player stands at the counter all day
    Cashier cashier(world, *counter, *terminal);
    for (int frame = 0; frame < 60 * 60; ++frame) { // a minute of the day: all in and a few served
        world.step();
        cashier.frame();
        if (frame % 120 == 0) stockEveryShelf(world);
    }
    if (cashier.sales == 0 || spawner->activeCustomers < customers / 2) {
        std::fprintf(stderr,
                     "storeDayFrame: after a minute, %d customers inside and %d sales: no working day\n",
                     spawner->activeCustomers, cashier.sales);
        std::exit(1);
    }
    const int salesBefore = cashier.sales;
    int frames = 0;
    for (auto _ : state) {
        oneStoreDayFrame(world, cashier);
        if (++frames % 120 == 0) {
            state.PauseTiming();
            stockEveryShelf(world);
            state.ResumeTiming();
        }
    }
    state.counters["customers"] = double(spawner->activeCustomers);
    state.counters["salesPerMinute"] = double(cashier.sales - salesBefore) * 3600.0 / double(frames);
}
BENCHMARK(storeDayFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(storeDayFrame)->Name("storeDayFrameFor3000Frames")->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// ui_bench — the cost of a frame of UI: the pointer walk and the draw-list build for a shop-sized
// screen (two scrolling lists of rows with labels and buttons, a HUD), and the allocations a
// steady frame makes (should be none).
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {
std::atomic<long> g_allocations{0};
}

// Counting replacements of the global allocator; GCC cannot see that they pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

void buildShop(World& world, int rowsPerList) {
    Canvas& canvas = ui::createCanvas(world, "Canvas");
    for (int list = 0; list < 2; ++list) {
        ScrollRect& scroll = ui::createScrollList(canvas.transform(), "List", true, Vec2(560.0f, 600.0f));
        scroll.gameObject().getComponent<RectTransform>()->anchoredPosition =
            Vec2(list ? 300.0f : -300.0f, 0.0f);
        for (int i = 0; i < rowsPerList; ++i) {
            Image& row = ui::createImage(scroll.content->transform(), "Row", Color{0.2f, 0.2f, 0.25f, 1.0f},
                                         Vec2(0.0f, 90.0f));
            ui::createLabel(row.transform(), "Name", "Goods number " + std::to_string(i), 22.0f,
                            TextAnchor::UpperLeft);
            ui::createLabel(row.transform(), "Price", "$" + std::to_string(12 * i) + ".50", 20.0f,
                            TextAnchor::MiddleRight);
            ui::createButton(row.transform(), "Minus", "-", Vec2(40.0f));
            ui::createButton(row.transform(), "Plus", "+", Vec2(40.0f));
            ui::createButton(row.transform(), "Add", "Add To Cart", Vec2(140.0f, 40.0f));
        }
    }
    ui::createSlider(canvas.transform(), "Slider", 0, 100, 30);
    ui::createLabel(canvas.transform(), "Instruction", "Buy Items For Store Using Laptop.", 26.0f);
}

void BM_UiFrame(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    buildShop(world, int(state.range(0)));
    Input& input = world.system<Input>();
    input.injectPointerButton(Vec2(400.0f, 300.0f), true); // a held press: the router walks every frame
    world.step(3);
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        input.injectPointerMove(Vec2(400.0f, 300.0f));
        world.step();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    const DrawList2D& list = world.system<UiOverlay>().list;
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
    state.counters["vertices"] = double(list.vertices.size());
    state.counters["draw commands"] = double(list.commands.size());
}
// The same frame without any UI: what the world itself costs and allocates.
void BM_EmptyFrame(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    world.system<Input>().injectPointerButton(Vec2(400.0f, 300.0f), true);
    world.step(3);
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        world.system<Input>().injectPointerMove(Vec2(400.0f, 300.0f));
        world.step();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_EmptyFrame);

BENCHMARK(BM_UiFrame)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

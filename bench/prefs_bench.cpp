// Cost of the preference store's end-of-frame commit: nothing changed, one key, a hundred keys;
// and of save(), the full sync done on pause and quit.
#include "platform/Prefs.h"
#include "platform/World.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "storekeeper-bench-XXXXXX").string();
        if (const char* made = mkdtemp(pattern.data())) path = made;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

void frameCommit(benchmark::State& state) {
    ScratchDir dir;
    World world(World::Config{1.0f / 60.0f, 1});
    Prefs& prefs = world.system<Prefs>();
    prefs.open(dir.path);
    const int changed = int(state.range(0));
    std::vector<std::string> keys;
    for (int i = 0; i < changed; ++i)
        keys.push_back("Shelf" + std::to_string(i));
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& key : keys)
            prefs.setInt(key, value);
        prefs.onEndOfFrame();
    }
    state.SetLabel(std::to_string(changed) + " key(s) changed per frame");
}
BENCHMARK(frameCommit)->Arg(0)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

void saveWithFullSync(benchmark::State& state) {
    ScratchDir dir;
    World world(World::Config{1.0f / 60.0f, 1});
    Prefs& prefs = world.system<Prefs>();
    prefs.open(dir.path);
    int value = 0;
    for (auto _ : state) {
        prefs.setInt("Coins", ++value);
        prefs.save();
    }
}
BENCHMARK(saveWithFullSync)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

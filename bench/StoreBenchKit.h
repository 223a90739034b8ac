// StoreBenchKit.h — what the benchmarks add to the stocked store (scenes/store/StockedStore.h): a
// scratch folder, and a loud stop when the store came up with nothing to measure.
#pragma once
#include "platform/AssetPath.h"
#include "platform/World.h"
#include "scenes/store/StockedStore.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"
#include "stock/StoreAccess.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A fresh directory under the system's temporary folder, removed with everything in it at the
// end; `path` is empty when it could not be made.
class BenchScratchDir {
public:
    BenchScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "storekeeper-bench-XXXXXX").string();
        if (const char* made = ::mkdtemp(pattern.data())) path = made;
    }
    ~BenchScratchDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    BenchScratchDir(const BenchScratchDir&) = delete;
    BenchScratchDir& operator=(const BenchScratchDir&) = delete;
    std::filesystem::path path;
};

// A bench of the stocked store measures nothing without the goods catalog and the shelves: it
// stops with a message and a failed exit status instead of timing an empty store.
inline void requireStockedStore(World& world, const char* bench) {
    int shelves = 0, goods = 0;
    for (Shelf* shelf : world.findAll<Shelf>()) {
        ++shelves;
        goods += shelf->ItemCount();
    }
    if (shelves > 0 && goods > 0 && Items::GetItemCount() > 0) return;
    std::fprintf(stderr,
                 "%s: the store has %d shelves holding %d goods of a catalog of %d (assets folder '%s'): "
                 "nothing to measure\n",
                 bench, shelves, goods, Items::GetItemCount(), AssetPath::root().string().c_str());
    std::exit(1);
}

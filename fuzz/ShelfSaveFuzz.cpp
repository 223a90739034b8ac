// Feeds arbitrary text to a shelf as its saved goods, the way a damaged or edited preference file
// would reach it: the shelf must end with at most its capacity of goods, never crash, and leave
// the other shelf's save as it was.
#include "core/GameLayers.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"
#include "store/StoreManger.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

Collectable& goods(World& world, int id, const char* name, int items) {
    GameObject& proto = world.createPrototype(name);
    Collectable& box = proto.addComponent<ClothBox>();
    box.itemInfo = ItemInfo{id, name, "Clothes", 10.0f, ""};
    for (int i = 0; i < items; ++i) {
        GameObject& item = world.createObject(name + std::to_string(i), &proto.transform());
        world.createObject("InBox", &item.transform());
        world.createObject("OnShelf", &item.transform());
        box.insideObjects.emplace_back(item.transform());
    }
    return box;
}

Shelf& shelf(World& world, GameObject& store, const char* name) {
    GameObject& o = world.createObject(name, &store.transform());
    Shelf& s = o.addComponent<Shelf>();
    s.itemInfo.shelfType = "Clothes";
    for (int i = 0; i < 6; ++i)
        s.positionsToPlace.emplace_back(world.createObject("P", &o.transform()).transform());
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::setEcho(false);
    World world(World::Config{1.0f / 60.0f, 1});
    GameLayers::define(world.layers());
    Prefs& prefs = world.system<Prefs>();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string other = R"({"target":[{"itemInfo":{"ID":1,"itemName":"Shirt"},"itemCount":2}]})";
    prefs.setString("StoreA", text);
    prefs.setString("StoreB", other);
    GameObject& store = world.createObject("Store");
    StoreManger& registry = store.addComponent<StoreManger>();
    registry.boxTemplates.emplace_back(goods(world, 1, "Shirt", 3));
    registry.boxTemplates.emplace_back(goods(world, 2, "Hoodie", 1));
    Shelf& a = shelf(world, store, "A");
    Shelf& b = shelf(world, store, "B");
    world.step();
    if (a.ItemCount() > a.capacity() || b.ItemCount() != 2 || prefs.getString("StoreB") != other)
        std::abort();
    world.applicationQuit(); // writes both saves back
    return 0;
}

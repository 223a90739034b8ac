// GoodsOnDisk.h — the goods a preference file accounts for, counted like its money: on the
// shelves, in boxes (full ones waiting, carried or lying about, and those still to be delivered),
// in opened boxes, and sold, against what was bought. The kill tests count them after every kill.
#pragma once
#include "platform/Fields.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// Goods in a full box of each kind, by goods ID, from the catalog beside the program.
inline std::map<int, int> goodsPerBox(const std::filesystem::path& program) {
    std::ifstream in(program.parent_path() / "assets" / "catalog.json");
    const Json root = Json::parse(in, nullptr, false);
    std::map<int, int> perBox;
    if (root.is_object())
        for (const Json& entry : root.value("goods", Json::array()))
            perBox[entry.value("ID", 0)] = entry.value("itemsPerBox", 1);
    return perBox;
}

struct GoodsCount {
    int onShelves = 0, inBoxes = 0, sold = 0, bought = 0;

    // What is in the store now, or gone out of it paid for.
    int accountedFor() const { return onShelves + inBoxes + sold; }
    std::string text() const {
        return std::to_string(onShelves) + " on shelves + " + std::to_string(inBoxes) + " in boxes + " +
               std::to_string(sold) + " sold, " + std::to_string(bought) + " bought";
    }
};

// The saved JSON list under `key` ({"target":[...]}), or none.
inline Json savedList(const std::map<std::string, Json>& disk, const std::string& key) {
    const auto found = disk.find(key);
    if (found == disk.end() || !found->second.is_string()) return Json::array();
    const Json list = Json::parse(found->second.get<std::string>(), nullptr, false);
    return list.is_object() ? list.value("target", Json::array()) : Json::array();
}

// The shelf keys of the units placed in the store and not sold back: their goods count as on the
// shelves like those of the store's own.
inline std::vector<std::string> placedShelfKeys(const std::map<std::string, Json>& disk) {
    std::vector<std::string> keys;
    for (const Json& unit : savedList(disk, "PlacedShelves"))
        if (unit.is_object() && unit.value("name", Json()).is_string() && !unit.value("sold", false))
            keys.push_back("PlacedShelves" + unit["name"].get<std::string>());
    return keys;
}

// `disk`: the file's keys and values; `shelfKeys`: the key of every shelf in the store.
inline GoodsCount goodsOnDisk(const std::map<std::string, Json>& disk, const std::map<int, int>& perBox,
                              const std::vector<std::string>& shelfKeys) {
    GoodsCount count;
    auto number = [&](const char* key) {
        const auto found = disk.find(key);
        return found != disk.end() && found->second.is_number() ? found->second.get<int>() : 0;
    };
    count.sold = number("GoodsSold");
    count.bought = number("GoodsBought");
    for (const std::string& key : shelfKeys)
        for (const Json& record : savedList(disk, key))
            count.onShelves += record.value("itemCount", 0);
    for (const Json& id : savedList(disk, "ManageDelivery"))
        if (id.is_number_integer() && perBox.count(id.get<int>())) count.inBoxes += perBox.at(id.get<int>());
    for (const Json& box : savedList(disk, "OpenBoxes"))
        count.inBoxes += box.value("itemCount", 0);
    return count;
}

#include "catalog/Catalog.h"

#include "platform/AssetPath.h"
#include "platform/Log.h"

#include <charconv>
#include <fstream>
#include <sstream>

Color colorFromHex(std::string_view hex, Color fallback) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    unsigned value = 0;
    if (hex.size() != 6) return fallback;
    auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    if (error != std::errc() || end != hex.data() + hex.size()) return fallback;
    return Color::fromHex(value);
}

Color CatalogEntry::color() const {
    return colorFromHex(itemColor);
}
Color CatalogEntry::accent() const {
    return colorFromHex(accentColor);
}

bool Catalog::parse(std::string_view text) {
    goods.clear();
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("goods") || !root["goods"].is_array()) {
        Log::error("The goods catalog is not a JSON object with a \"goods\" list");
        return false;
    }
    for (const Json& item : root["goods"]) {
        CatalogEntry entry;
        if (!FieldJson<CatalogEntry>::read(item, entry) || entry.itemName.empty() || entry.itemsPerBox < 1 ||
            entry.price < 0.0f) {
            Log::error("The goods catalog has a malformed entry; it is skipped: " + item.dump());
            continue;
        }
        if (!(entry.marketMargin >= 0.0f && entry.marketMargin <= 1000.0f)) {
            Log::error("The goods catalog gives " + entry.itemName +
                       " a market margin outside 0..1000 %; 30 % is used");
            entry.marketMargin = 30.0f;
        }
        if (!(entry.priceLimit > 1.0f && entry.priceLimit <= 10.0f)) {
            Log::error("The goods catalog gives " + entry.itemName +
                       " a price limit outside 1..10 times the market; 1.5 is used");
            entry.priceLimit = 1.5f;
        }
        if (find(entry.ID)) {
            Log::error("The goods catalog lists ID " + std::to_string(entry.ID) +
                       " twice; the first is kept");
            continue;
        }
        goods.push_back(std::move(entry));
    }
    return true;
}

bool Catalog::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::error("The goods catalog '" + path + "' cannot be opened");
        goods.clear();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

const CatalogEntry* Catalog::find(int32_t id) const {
    for (const CatalogEntry& e : goods)
        if (e.ID == id) return &e;
    return nullptr;
}

const Catalog& Catalog::builtIn() {
    static const Catalog catalog = [] {
        Catalog c;
        c.load(AssetPath::file("catalog.json").string());
        return c;
    }();
    return catalog;
}

#include "growth/StoreLevel.h"

#include "core/SavedKeys.h"
#include "platform/AssetPath.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/ui/Label.h"
#include "store/PaymentManager.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

// ---- The table -----------------------------------------------------------------------------------------

const LevelTable& LevelTable::builtIn() {
    static const LevelTable table = [] {
        LevelTable t;
        const std::string path = AssetPath::file("growth.json").string();
        std::ifstream in(path);
        std::stringstream text;
        if (in) text << in.rdbuf();
        if (!in || !JsonRecord::fromJson(text.str(), t) || !t.valid()) {
            Log::error("The store levels in '" + path + "' cannot be read; the store stays at level 1");
            t = LevelTable{};
        }
        return t;
    }();
    return table;
}

bool LevelTable::valid() const {
    if (experiencePerGood < 0 || experiencePerDollar < 0) return false;
    int32_t previous = 0;
    for (int32_t threshold : levelExperience) {
        if (threshold <= previous) return false;
        previous = threshold;
    }
    return true;
}

int32_t LevelTable::levelFor(int32_t points) const {
    const auto reached = std::upper_bound(levelExperience.begin(), levelExperience.end(), points);
    return 1 + int32_t(reached - levelExperience.begin());
}

int32_t LevelTable::earned(int32_t goods, int64_t cents) const {
    const int64_t points = int64_t(std::max(goods, 0)) * experiencePerGood +
                           std::max<int64_t>(cents, 0) / 100 * experiencePerDollar;
    return int32_t(std::min<int64_t>(points, std::numeric_limits<int32_t>::max()));
}

int32_t LevelTable::nextThreshold(int32_t level) const {
    if (level < 1 || size_t(level) > levelExperience.size()) return -1;
    return levelExperience[size_t(level) - 1];
}

// ---- The component -------------------------------------------------------------------------------------

void StoreLevel::awake() {
    load();
}

void StoreLevel::onEnable() {
    saleToken_ = PaymentManager::saleCompleted.in(world()).subscribe(
        [this](int32_t goods, int64_t cents) { AddSale(goods, cents); });
    show();
}

void StoreLevel::onDisable() {
    PaymentManager::saleCompleted.in(world()).unsubscribe(saleToken_);
}

void StoreLevel::load() {
    loaded_ = true;
    Prefs* prefs = &world().system<Prefs>();
    if (!prefs) return;
    const int32_t savedExperience = prefs->getInt(SavedKeys::StoreExperience, 0);
    const int32_t savedLevel = prefs->getInt(SavedKeys::StoreLevel, 1);
    experience = std::max(savedExperience, 0);
    level = table.levelFor(experience);
    if (savedExperience < 0 || (prefs->hasKey(SavedKeys::StoreLevel) && savedLevel != level))
        Log::error("Store level: the saved level " + std::to_string(savedLevel) + " and experience " +
                   std::to_string(savedExperience) + " disagree; the store is at level " +
                   std::to_string(level));
}

void StoreLevel::AddSale(int32_t goods, int64_t cents) {
    if (!loaded_) load();
    const int64_t total = int64_t(experience) + table.earned(goods, cents);
    experience = int32_t(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
    const int32_t before = level;
    level = table.levelFor(experience);
    if (Prefs* prefs = &world().system<Prefs>()) {
        prefs->setInt(SavedKeys::StoreExperience, experience);
        prefs->setInt(SavedKeys::StoreLevel, level);
    }
    show();
    if (level > before) levelReached.in(world()).raise(level);
}

std::string StoreLevel::text() const {
    const int32_t next = table.nextThreshold(level);
    std::string line = "Level " + std::to_string(level);
    if (next > 0) line += "  " + std::to_string(experience) + "/" + std::to_string(next) + " XP";
    return line;
}

void StoreLevel::show() {
    if (Label* label = levelText.get()) label->text = text();
}

// StoreLevel.h — the store's level: every completed sale earns experience (for the goods and the
// money taken), and enough experience raises the level shown on the HUD. The thresholds and the
// earnings are data, read from assets/growth.json.
//
// Experience and level are saved in the frame of the sale, so they land in the commit that holds
// the money of that sale. A saved value that is negative or does not fit the thresholds is logged
// and the level is worked out again from the experience.
#pragma once
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/WorldEvent.h"

#include <cstdint>
#include <string>
#include <vector>

class Label;

// How experience is earned and what each level needs (assets/growth.json).
struct LevelTable {
    int32_t experiencePerGood = 10;       // for each item sold
    int32_t experiencePerDollar = 1;      // for each whole dollar taken
    std::vector<int32_t> levelExperience; // total experience that reaches level 2, 3, ... (rising)

    FIELDS(LevelTable, experiencePerGood, experiencePerDollar, levelExperience)

    // The table in assets/growth.json; one with no levels (logged) when it is missing or malformed.
    static const LevelTable& builtIn();
    // False (logged) for negative earnings or thresholds that do not rise.
    bool valid() const;
    // The level `experience` reaches: 1 below the first threshold.
    int32_t levelFor(int32_t experience) const;
    // Experience one sale earns; never negative.
    int32_t earned(int32_t goods, int64_t cents) const;
    // Experience needed for the level after `level`, or -1 at the top.
    int32_t nextThreshold(int32_t level) const;
};

class StoreLevel : public Component {
public:
    // Display (from the scene)
    Ref<Label> levelText; // "Level 2" and the experience towards the next one

    // State
    int32_t level = 1;      // current store level, from 1
    int32_t experience = 0; // total experience earned, points (stops at the int32 limit)

    // The table used; the scene leaves the built-in one, tests give their own.
    LevelTable table = LevelTable::builtIn();

    // One completed sale of `goods` items for `cents`.
    void AddSale(int32_t goods, int64_t cents);
    // The text shown on the HUD.
    std::string text() const;

    // Raised when a sale lifts the store to a new level.
    static inline WorldEvent<void(int32_t level)> levelReached;

    FIELDS(StoreLevel, levelText, level, experience)

protected:
    void awake() override;
    void onEnable() override;
    void start() override { show(); } // the label is given after the component is added
    void onDisable() override;

private:
    void load();
    void show();

    bool loaded_ = false;
    EventToken saleToken_ = 0;
};

#include "GameTestWorld.h"

#include "core/SavedKeys.h"
#include "growth/StoreLevel.h"
#include "store/PaymentManager.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

bool loggedError(std::string_view part) {
    for (const LogLine& line : Log::lines())
        if (line.level == LogLevel::Error && line.text.find(part) != std::string::npos) return true;
    return false;
}

LevelTable smallTable() {
    LevelTable table;
    table.experiencePerGood = 10;
    table.experiencePerDollar = 1;
    table.levelExperience = {100, 300, 600};
    return table;
}

// A store level on a HUD label, built in a fresh world with whatever is saved.
struct LevelFixture {
    GameTestWorld t;
    Label* label = nullptr;
    StoreLevel* level = nullptr;

    void build() {
        GameObject& panel = t.object("StoreLevelPanel");
        panel.setActive(false); // the table goes in before the save is read
        label = &t.object("StoreLevelText", &panel.transform()).addComponent<Label>();
        level = &panel.addComponent<StoreLevel>();
        level->table = smallTable();
        level->levelText = *label;
        panel.setActive(true);
    }
    Prefs& prefs() { return t.world.system<Prefs>(); }
};

TEST(StoreLevel, theLevelIsTheNumberOfThresholdsReachedPlusOne) {
    const LevelTable table = smallTable();
    struct Case {
        int32_t experience;
        int32_t level;
    };
    for (const Case& c : {Case{0, 1}, Case{99, 1}, Case{100, 2}, Case{299, 2}, Case{300, 3}, Case{600, 4},
                          Case{std::numeric_limits<int32_t>::max(), 4}})
        EXPECT_EQ(table.levelFor(c.experience), c.level) << c.experience;
    EXPECT_EQ(table.nextThreshold(1), 100);
    EXPECT_EQ(table.nextThreshold(3), 600);
    EXPECT_EQ(table.nextThreshold(4), -1);
}

TEST(StoreLevel, aSaleEarnsForItsGoodsAndWholeDollarsNeverLessThanNothing) {
    const LevelTable table = smallTable();
    EXPECT_EQ(table.earned(3, 4599), 3 * 10 + 45);
    EXPECT_EQ(table.earned(0, 99), 0);
    EXPECT_EQ(table.earned(-5, -1000), 0);
    EXPECT_EQ(table.earned(std::numeric_limits<int32_t>::max(), std::numeric_limits<int64_t>::max()),
              std::numeric_limits<int32_t>::max());
}

TEST(StoreLevel, tablesWhoseThresholdsDoNotRiseOrThatPayNegativeAreInvalid) {
    EXPECT_TRUE(smallTable().valid());
    EXPECT_TRUE(LevelTable::builtIn().valid());
    EXPECT_FALSE(LevelTable::builtIn().levelExperience.empty()) << "assets/growth.json holds no levels";
    LevelTable flat = smallTable();
    flat.levelExperience = {100, 100};
    EXPECT_FALSE(flat.valid());
    LevelTable zero = smallTable();
    zero.levelExperience = {0, 100};
    EXPECT_FALSE(zero.valid());
    LevelTable negative = smallTable();
    negative.experiencePerGood = -1;
    EXPECT_FALSE(negative.valid());
}

TEST(StoreLevel, completedSalesRaiseTheSavedLevelAndTheHudLine) {
    LevelFixture f;
    f.build();
    EXPECT_EQ(f.label->text, "Level 1  0/100 XP");
    int32_t reached = 0;
    EventToken token = StoreLevel::levelReached.subscribe([&](int32_t level) { reached = level; });

    PaymentManager::saleCompleted.raise(5, 2550); // 50 + 25
    EXPECT_EQ(f.level->experience, 75);
    EXPECT_EQ(f.level->level, 1);
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(f.prefs().getInt(SavedKeys::StoreExperience), 75);

    PaymentManager::saleCompleted.raise(2, 1000); // 20 + 10: crosses 100
    EXPECT_EQ(f.level->level, 2);
    EXPECT_EQ(reached, 2);
    EXPECT_EQ(f.prefs().getInt(SavedKeys::StoreExperience), 105);
    EXPECT_EQ(f.prefs().getInt(SavedKeys::StoreLevel), 2);
    EXPECT_EQ(f.label->text, "Level 2  105/300 XP");

    PaymentManager::saleCompleted.raise(100, 100000);
    EXPECT_EQ(f.level->level, 4);
    EXPECT_EQ(f.label->text, "Level 4"); // the top level has nothing further to show
    StoreLevel::levelReached.unsubscribe(token);

    // Switched off (the HUD torn down), it no longer counts.
    f.level->gameObject().setActive(false);
    PaymentManager::saleCompleted.raise(1, 100);
    EXPECT_EQ(f.prefs().getInt(SavedKeys::StoreExperience), 105 + 1000 + 1000);
}

TEST(StoreLevel, aReloadResumesFromTheSavedExperience) {
    LevelFixture f;
    f.prefs().setInt(SavedKeys::StoreExperience, 320);
    f.prefs().setInt(SavedKeys::StoreLevel, 3);
    f.build();
    EXPECT_EQ(f.level->level, 3);
    EXPECT_EQ(f.label->text, "Level 3  320/600 XP");
    EXPECT_FALSE(loggedError("disagree"));
}

TEST(StoreLevel, aSavedLevelThatTheExperienceDoesNotReachIsLoggedAndWorkedOutAgain) {
    struct Case {
        int32_t experience;
        int32_t savedLevel;
        int32_t level;
    };
    for (const Case& c : {Case{50, 9, 1}, Case{-40, 2, 1}, Case{350, -1, 3}}) {
        LevelFixture f;
        f.prefs().setInt(SavedKeys::StoreExperience, c.experience);
        f.prefs().setInt(SavedKeys::StoreLevel, c.savedLevel);
        f.build();
        EXPECT_EQ(f.level->level, c.level) << c.experience << " " << c.savedLevel;
        EXPECT_GE(f.level->experience, 0);
        EXPECT_TRUE(loggedError("disagree")) << c.experience << " " << c.savedLevel;
        // The next sale writes consistent values back.
        PaymentManager::saleCompleted.raise(1, 0);
        EXPECT_EQ(f.prefs().getInt(SavedKeys::StoreLevel), f.level->level);
        EXPECT_EQ(f.prefs().getInt(SavedKeys::StoreExperience), f.level->experience);
    }
}

} // namespace

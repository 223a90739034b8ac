#include "core/SavedKeys.h"

#include <algorithm>
#include <cctype>

namespace SavedKeys {

// Step 12 gives the prefix followed by "12", the form isKnown accepts below.
std::string tutorial(int step) {
    return std::string(TutorialPrefix) + std::to_string(step);
}

std::string marketDrift(int goodsId) {
    return std::string(MarketDriftPrefix) + std::to_string(goodsId);
}

namespace {
bool prefixAndDigits(std::string_view key, std::string_view prefix) {
    return key.size() > prefix.size() && key.substr(0, prefix.size()) == prefix &&
           std::all_of(key.begin() + std::ptrdiff_t(prefix.size()), key.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}
} // namespace

const std::vector<std::string_view>& fixedKeys() {
    static const std::vector<std::string_view> keys = {Level,
                                                       CurrentLevel,
                                                       Mode,
                                                       Policy,
                                                       Rate,
                                                       Vibration,
                                                       Sound,
                                                       Music,
                                                       Quality,
                                                       Player,
                                                       Player1,
                                                       Player2,
                                                       Player3,
                                                       Player4,
                                                       Senstivity,
                                                       Coins,
                                                       FirstTime,
                                                       Objective,
                                                       BonusGiven,
                                                       StorePurchased,
                                                       StoreCleaned,
                                                       CurrentDayIndex,
                                                       CurrentTime,
                                                       Viber,
                                                       Consent,
                                                       ManageDelivery,
                                                       DayCustomersServed,
                                                       DayGoodsSold,
                                                       DayRevenueCents,
                                                       DaySpentCents,
                                                       DayStartCoins,
                                                       DayLedgerDay,
                                                       GoodsBought,
                                                       GoodsSold,
                                                       DayWagesCents,
                                                       OpenBoxes,
                                                       InvertLook,
                                                       FieldOfView,
                                                       FullScreen,
                                                       VerticalSync,
                                                       FrameRateLimit,
                                                       Brightness,
                                                       MasterVolume,
                                                       MusicVolume,
                                                       EffectsVolume,
                                                       PadSensitivity,
                                                       StickDeadZone,
                                                       OnScreenControls,
                                                       UiScale,
                                                       HoldToCarry,
                                                       ReducedMotion,
                                                       Resolution,
                                                       KeyForward,
                                                       KeyBack,
                                                       KeyLeft,
                                                       KeyRight,
                                                       KeyUse,
                                                       KeyThrow,
                                                       KeyClean,
                                                       KeyInspector,
                                                       KeyTurn,
                                                       MarketDay,
                                                       MarketSeed,
                                                       StoreRating,
                                                       DayLostToPrice,
                                                       DayHistory,
                                                       DaySoldByKind,
                                                       StoreExperience,
                                                       StoreLevel,
                                                       PlacedShelves,
                                                       PlacedShelfNext,
                                                       Expansions,
                                                       StaffRoster,
                                                       PlacedShelfBoxes,
                                                       Licences};
    return keys;
}

bool isKnown(std::string_view key, const std::vector<std::string>& sceneKeys) {
    const auto& fixed = fixedKeys();
    if (std::find(fixed.begin(), fixed.end(), key) != fixed.end()) return true;
    if (prefixAndDigits(key, TutorialPrefix) || prefixAndDigits(key, MarketDriftPrefix) ||
        prefixAndDigits(key, PlacedShelfPrefix))
        return true;
    return std::find(sceneKeys.begin(), sceneKeys.end(), key) != sceneKeys.end();
}

} // namespace SavedKeys

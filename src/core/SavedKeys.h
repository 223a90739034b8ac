// SavedKeys.h — the index of every key the game keeps in the preference store. No code writes a
// key that is not listed here; the keys made from a name or number are listed by their pattern.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace SavedKeys {

inline constexpr const char* Level = "Level";               // int, 1: highest unlocked level
inline constexpr const char* CurrentLevel = "CurrentLevel"; // int, 1: level to play
inline constexpr const char* Mode = "Mode";                 // int, 1: chosen mode
inline constexpr const char* Policy = "Policy";             // int, 0: privacy policy accepted
inline constexpr const char* Rate = "Rate";                 // int, 0: rate-the-game chosen
inline constexpr const char* Vibration = "Vibration";       // int, 0: 2 on, 1 off
inline constexpr const char* Sound = "Sound";               // float, 2: 2 on, 1 off
inline constexpr const char* Music = "Music";               // float, 2: 2 on, 1 off
inline constexpr const char* Quality = "Quality";           // int, 0: 2 high, 1 low, 0 the driver's pick
inline constexpr const char* Player = "Player";             // int, 0: selected character
inline constexpr const char* Player1 = "Player1";           // int, 0: character unlocked
inline constexpr const char* Player2 = "Player2";
inline constexpr const char* Player3 = "Player3";
inline constexpr const char* Player4 = "Player4";
inline constexpr const char* Senstivity = "Senstivity";           // float, 0: look sensitivity
inline constexpr const char* Coins = "Coins";                     // float, 1300: money balance
inline constexpr const char* TutorialPrefix = "Tutorial";         // + step number; int, 0: step done
inline constexpr const char* FirstTime = "FirstTime";             // int, 0: first use of the interactor
inline constexpr const char* Objective = "Objective";             // int, 0: first objective shown
inline constexpr const char* BonusGiven = "BonusGiven";           // int, 0: start bonus offered
inline constexpr const char* StorePurchased = "StorePurchased";   // int, 0: the store is bought
inline constexpr const char* StoreCleaned = "StoreCleaned";       // int, 0: the dirty store is cleaned
inline constexpr const char* CurrentDayIndex = "CurrentDayIndex"; // int, tested for presence
inline constexpr const char* CurrentTime = "CurrentTime";         // float, tested for presence
inline constexpr const char* Viber = "Viber";                     // text, empty: "On" vibrates on failure
inline constexpr const char* Consent = "Consent";                 // int, 0: consent state
inline constexpr const char* ManageDelivery = "ManageDelivery";   // text (JSON): pending boxes
inline constexpr const char* OpenBoxes = "OpenBoxes"; // text (JSON): opened boxes, goods left in each
// The day's trading figures (DayLedger), written beside the balance they go with.
inline constexpr const char* DayCustomersServed = "DayCustomersServed"; // int, 0
inline constexpr const char* DayGoodsSold = "DayGoodsSold";             // int, 0
inline constexpr const char* DayRevenueCents = "DayRevenueCents";       // int, 0: taken today, cents
inline constexpr const char* DaySpentCents = "DaySpentCents";           // int, 0: stock and deliveries
inline constexpr const char* DayStartCoins = "DayStartCoins";           // float: balance at day start
inline constexpr const char* DayLedgerDay = "DayLedgerDay";             // int: day index of the figures
inline constexpr const char* DayWagesCents = "DayWagesCents";           // int, 0: wages paid at the day's end
// Goods over every day, counted like the money: written in the frame of the purchase or the sale.
inline constexpr const char* GoodsBought = "GoodsBought"; // int, 0: goods bought on the laptop
inline constexpr const char* GoodsSold = "GoodsSold";     // int, 0: goods paid for at the counter
// The player's settings (PlayerSettings): kept as floats, a value out of range read as the default.
inline constexpr const char* InvertLook = "InvertLook";             // float, 0: 1 inverts looking up/down
inline constexpr const char* FieldOfView = "FieldOfView";           // float, 60: degrees, 60-100
inline constexpr const char* FullScreen = "FullScreen";             // float, 0: 1 full screen
inline constexpr const char* VerticalSync = "VerticalSync";         // float, 1: 1 waits for the refresh
inline constexpr const char* FrameRateLimit = "FrameRateLimit";     // float, 0: 30, 60, 120 or 0 for none
inline constexpr const char* Brightness = "Brightness";             // float, 1: 0.5-1.5
inline constexpr const char* MasterVolume = "MasterVolume";         // float, 1: 0-1
inline constexpr const char* MusicVolume = "MusicVolume";           // float, 1: 0-1
inline constexpr const char* EffectsVolume = "EffectsVolume";       // float, 1: 0-1
inline constexpr const char* PadSensitivity = "PadSensitivity";     // float, 1: game-pad look, 0.2-3
inline constexpr const char* StickDeadZone = "StickDeadZone";       // float, 0.2: 0.05-0.5 of a stick's throw
inline constexpr const char* OnScreenControls = "OnScreenControls"; // float, 0: 0 automatic, 1 show, 2 hide
inline constexpr const char* UiScale = "UiScale";                   // float, 1: 0.8-1.5
inline constexpr const char* HoldToCarry = "HoldToCarry";           // float, 0: 1 carries while Use is held
inline constexpr const char* ReducedMotion = "ReducedMotion";       // float, 0: 1 cut-scenes in still shots
inline constexpr const char* Resolution = "Resolution"; // text, empty: full-screen mode, "1920x1080"
// The key of each action (PlayerSettings): text, a key's or mouse button's name ("w", "f1",
// "mouse right"), empty the default.
inline constexpr const char* KeyForward = "KeyForward";     // text: w
inline constexpr const char* KeyBack = "KeyBack";           // text: s
inline constexpr const char* KeyLeft = "KeyLeft";           // text: a
inline constexpr const char* KeyRight = "KeyRight";         // text: d
inline constexpr const char* KeyUse = "KeyUse";             // text: i
inline constexpr const char* KeyThrow = "KeyThrow";         // text: t
inline constexpr const char* KeyClean = "KeyClean";         // text: c
inline constexpr const char* KeyInspector = "KeyInspector"; // text: f1
inline constexpr const char* KeyTurn = "KeyTurn";           // text: r (turns a shelf being placed)
// The market and the store's standing, written in the frame of the change.
inline constexpr const char* MarketDay = "MarketDay";           // int, 0: days the market has moved
inline constexpr const char* MarketSeed = "MarketSeed";         // int, 1: seed of the market's walk
inline constexpr const char* MarketDriftPrefix = "MarketDrift"; // + goods ID; int, 10000: drift, 1/10000
inline constexpr const char* StoreRating = "StoreRating";       // float, 3: the store's stars, 0..5
inline constexpr const char* DayLostToPrice = "DayLostToPrice"; // int, 0: left today for the prices
inline constexpr const char* DayHistory = "DayHistory";         // text (JSON): the last 60 days' figures
inline constexpr const char* DaySoldByKind = "DaySoldByKind";   // text (JSON): today's goods sold by kind
// The store's growth, written in the frame of the sale that earned it.
inline constexpr const char* StoreExperience = "StoreExperience"; // int, 0: experience from sales
inline constexpr const char* StoreLevel = "StoreLevel";           // int, 1: level that experience reaches
inline constexpr const char* PlacedShelves = "PlacedShelves";     // text (JSON): units the player placed
inline constexpr const char* PlacedShelfNext = "PlacedShelfNext"; // int, 1: number of the next unit's name
inline constexpr const char* Expansions = "Expansions";           // text (JSON): rooms built, by name
inline constexpr const char* StaffRoster = "StaffRoster";         // text (JSON): the staff hired, in order
inline constexpr const char* PlacedShelfBoxes =
    "PlacedShelfBoxes";                             // text (JSON): bought units still in their boxes
inline constexpr const char* Licences = "Licences"; // text (JSON): licences bought, by name
// A placed unit's shelf save: "PlacedShelves" + its name, "Shelf" followed by decimal digits.
inline constexpr const char* PlacedShelfPrefix = "PlacedShelvesShelf";

// "Tutorial" followed directly by the decimal digits of the step.
std::string tutorial(int step);
// "MarketDrift" followed directly by the decimal digits of the goods ID.
std::string marketDrift(int goodsId);

// The fixed keys above, in index order.
const std::vector<std::string_view>& fixedKeys();

// True when `key` is a key of the index: a fixed key, "Tutorial" or "MarketDrift" + digits, a
// placed unit's shelf key ("PlacedShelvesShelf" + digits), or one of the names the scene gives
// (shelf keys: parent name + own name; tutorial panel names).
bool isKnown(std::string_view key, const std::vector<std::string>& sceneKeys = {});

} // namespace SavedKeys

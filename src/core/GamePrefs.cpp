#include "core/GamePrefs.h"

#include "core/SavedKeys.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"

#include <cmath>
#include <string>

namespace {
int32_t readInt(const char* key, int32_t fallback) {
    // The fallback serves two cases, a missing key and no running world, so a caller can't tell
    // them apart from the result.
    Prefs* p = _GamePrefs::store();
    return p ? p->getInt(key, fallback) : fallback;
}
float readFloat(const char* key, float fallback) {
    Prefs* p = _GamePrefs::store();
    return p ? p->getFloat(key, fallback) : fallback;
}
// Takes a std::string, unlike the float helper, because tutorial keys are put together at run
// time.
void writeInt(const std::string& key, int32_t value) {
    if (Prefs* p = _GamePrefs::store()) p->setInt(key, value);
}
void writeFloat(const char* key, float value) {
    if (Prefs* p = _GamePrefs::store()) p->setFloat(key, value);
}
} // namespace

Prefs* _GamePrefs::store() {
    World* world = World::current();
    return world ? &world->system<Prefs>() : nullptr;
}

void _GamePrefs::SetOpenLevelNumber(int32_t x) {
    writeInt(SavedKeys::Level, x);
}
int32_t _GamePrefs::GetOpenLevelNumber() {
    return readInt(SavedKeys::Level, 1);
}
void _GamePrefs::SetCurrentLevelNumber(int32_t x) {
    writeInt(SavedKeys::CurrentLevel, x);
}
int32_t _GamePrefs::GetCurrentLevelNumber() {
    return readInt(SavedKeys::CurrentLevel, 1);
}
void _GamePrefs::SetMode(int32_t x) {
    writeInt(SavedKeys::Mode, x);
}
int32_t _GamePrefs::GetMode() {
    return readInt(SavedKeys::Mode, 1);
}
void _GamePrefs::SetPolicy(int32_t x) {
    writeInt(SavedKeys::Policy, x);
}
int32_t _GamePrefs::GetPolicy() {
    return readInt(SavedKeys::Policy, 0);
}
void _GamePrefs::SetRateUs(int32_t x) {
    writeInt(SavedKeys::Rate, x);
}
int32_t _GamePrefs::GetRateUs() {
    return readInt(SavedKeys::Rate, 0);
}
void _GamePrefs::SetVibration(int32_t x) {
    writeInt(SavedKeys::Vibration, x);
}
int32_t _GamePrefs::GetVibration() {
    return readInt(SavedKeys::Vibration, 0);
}
void _GamePrefs::SetSound(float x) {
    writeFloat(SavedKeys::Sound, x);
}
float _GamePrefs::GetSound() {
    return readFloat(SavedKeys::Sound, 2.0f);
}
void _GamePrefs::SetMusic(float x) {
    writeFloat(SavedKeys::Music, x);
}
float _GamePrefs::GetMusic() {
    return readFloat(SavedKeys::Music, 2.0f);
}
void _GamePrefs::SetQuality(int32_t x) {
    writeInt(SavedKeys::Quality, x);
}
int32_t _GamePrefs::GetQuality() {
    return readInt(SavedKeys::Quality, 0);
}
void _GamePrefs::setPlayer(int32_t p) {
    writeInt(SavedKeys::Player, p);
}
int32_t _GamePrefs::getPlayer() {
    return readInt(SavedKeys::Player, 0);
}
void _GamePrefs::setPlayer1() {
    writeInt(SavedKeys::Player1, 1);
}
void _GamePrefs::setPlayer2() {
    writeInt(SavedKeys::Player2, 1);
}
void _GamePrefs::setPlayer3() {
    writeInt(SavedKeys::Player3, 1);
}
void _GamePrefs::setPlayer4() {
    writeInt(SavedKeys::Player4, 1);
}
int32_t _GamePrefs::getPlayer1() {
    return readInt(SavedKeys::Player1, 0);
}
int32_t _GamePrefs::getPlayer2() {
    return readInt(SavedKeys::Player2, 0);
}
int32_t _GamePrefs::getPlayer3() {
    return readInt(SavedKeys::Player3, 0);
}
int32_t _GamePrefs::getPlayer4() {
    return readInt(SavedKeys::Player4, 0);
}
// The balance is kept at double precision under its float key: a float drops cents past $131,072.
void _GamePrefs::SetCoins(double no) {
    if (Prefs* p = store()) p->setDouble(SavedKeys::Coins, no);
}
double _GamePrefs::GetCoins() {
    Prefs* p = store();
    return p ? p->getDouble(SavedKeys::Coins, kOpeningCoins) : kOpeningCoins;
}
bool _GamePrefs::ClampSavedCoins() {
    Prefs* p = store();
    if (!p || !p->hasKey(SavedKeys::Coins)) return false;
    const double saved = p->getDouble(SavedKeys::Coins, kOpeningCoins);
    if (saved >= 0.0 && saved <= kMostCoins) return false;
    const double used = std::isnan(saved) ? kOpeningCoins : saved < 0.0 ? 0.0 : kMostCoins;
    Log::warning("The saved balance " + std::to_string(saved) +
                 " is not an amount the store can hold; it is " + std::to_string(used) + " instead");
    SetCoins(used);
    return true;
}
void _GamePrefs::SetSenstivity(float x) {
    writeFloat(SavedKeys::Senstivity, x);
}
float _GamePrefs::GetSenstivity() {
    return readFloat(SavedKeys::Senstivity, 0.0f);
}
void _GamePrefs::SetTutorial(int32_t x) {
    writeInt(SavedKeys::tutorial(x), 1);
}
int32_t _GamePrefs::GetTutorial(int32_t x) {
    Prefs* p = store();
    return p ? p->getInt(SavedKeys::tutorial(x), 0) : 0;
}

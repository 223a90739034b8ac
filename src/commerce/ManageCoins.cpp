#include "commerce/ManageCoins.h"

#include "ads/MobAdsNetwork.h"
#include "commerce/Coins.h"
#include "core/GamePrefs.h"
#include "core/MoneyText.h"
#include "core/SoundController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/audio/Audio.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Label.h"

#include <cmath>
#include <string>

namespace {
// Money moves in whole cents: an amount's float noise never gathers in the balance.
double inCents(double dollars) {
    return std::round(dollars * 100.0) / 100.0;
}
} // namespace

double ManageCoins::balance() {
    return _GamePrefs::GetCoins();
}

void ManageCoins::awake() {
    if (createInstance) Coins::manageCoins = *this;
}

void ManageCoins::start() {
    _GamePrefs::ClampSavedCoins(); // a damaged or edited save is never shown raw
    refresh();
}

void ManageCoins::refresh() {
    if (Label* label = coinsText.get()) label->text = MoneyText::integerPart(balance());
}

// A NaN or infinite amount or balance (a damaged save, a hostile credit) would make every later
// comparison true or false for the wrong reason, so money only moves between finite values.
bool ManageCoins::Purchase(float amount) {
    const double current = balance();
    if (!std::isfinite(amount) || amount < 0.0f) {
        Log::error("Coins: refused a purchase of " + std::to_string(amount));
        return false;
    }
    const double price = inCents(double(amount));
    if (!std::isfinite(current) || !(current >= price)) return false;
    _GamePrefs::SetCoins(inCents(current - price));
    refresh();
    return true;
}

void ManageCoins::Addcoins(float amount) {
    const double sum = inCents(balance() + double(amount));
    if (!std::isfinite(amount) || !std::isfinite(sum) || std::fabs(sum) > kMostCoins) {
        Log::error("Coins: refused a credit of " + std::to_string(amount));
        return;
    }
    _GamePrefs::SetCoins(sum);
    refresh();
}

void ManageCoins::restoreSound() {
    if (_GamePrefs::GetSound() == 2.0f) world().system<Audio>().setListenerPaused(false);
}

void ManageCoins::WatchAdConfirm() {
    GameObject* panel = watchAd.get();
    if (!panel) return;
    panel->setActive(true);
    if (SoundController* sound = SoundController::instance.get()) {
        sound->GamePlayMusicOff();
        sound->PlayNormalButtonSound();
    }
    world().system<Audio>().setListenerPaused(true);
}

void ManageCoins::showRewardedAd() {
    if (SoundController* sound = SoundController::instance.get()) sound->PlayNormalButtonSound();
    if (!world().system<Reachability>().reachable()) {
        if (GameObject* panel = noInternet.get()) panel->setActive(true);
        return;
    }
    MobAdsNetwork* ads = MobAdsNetwork::instance.get();
    if (!ads) return;
    Ref<ManageCoins> self(*this);
    ads->ShowRewardedAd(
        [self] {
            if (ManageCoins* m = self.get()) m->rewardGiven();
        },
        [self] {
            if (ManageCoins* m = self.get()) m->rewardFailed();
        });
}

void ManageCoins::rewardGiven() {
    if (GameObject* panel = watchAd.get()) panel->setActive(false);
    Addcoins(kAdReward);
    if (SoundController* sound = SoundController::instance.get()) sound->GamePlayMusicOn();
    restoreSound();
}

void ManageCoins::rewardFailed() {
    if (GameObject* panel = noInternet.get()) panel->setActive(true);
}

void ManageCoins::NoInternetOk() {
    if (SoundController* sound = SoundController::instance.get()) {
        sound->GamePlayMusicOn();
        sound->PlayNormalButtonSound();
    }
    if (GameObject* panel = watchAd.get()) panel->setActive(false);
    if (GameObject* panel = noInternet.get()) panel->setActive(false);
    restoreSound();
}

#include "commerce/ManageCoins.h"

#include "ads/MobAdsNetwork.h"
#include "commerce/CoinsDesk.h"
#include "core/GamePrefs.h"
#include "core/MoneyText.h"
#include "core/SoundController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/audio/Audio.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Label.h"

#include <string>

std::optional<Money> ManageCoins::savedBalance() {
    const auto balance = Money::fromDollars(_GamePrefs::GetCoins());
    if (!balance || *balance > kMostCoins || *balance < -kMostCoins) return std::nullopt;
    return balance;
}

Money ManageCoins::balance() {
    return savedBalance().value_or(Money());
}

void ManageCoins::save(Money balance) {
    _GamePrefs::SetCoins(balance.dollars());
    refresh();
}

void ManageCoins::awake() {
    if (createInstance) world().system<CoinsDesk>().manager = *this;
}

void ManageCoins::start() {
    _GamePrefs::ClampSavedCoins(); // a damaged or edited save is never shown raw
    refresh();
}

void ManageCoins::refresh() {
    if (Label* label = coinsText.get()) label->text = MoneyText::integerPart(balance());
}

// A damaged balance (NaN or infinite in the save) would make every later comparison true or false
// for the wrong reason, so money only moves from a balance that is an amount.
bool ManageCoins::spend(Money price) {
    if (price < Money()) {
        Log::error("Coins: refused a purchase of " + price.text());
        return false;
    }
    const auto current = savedBalance();
    if (!current || *current < price) return false;
    save(*current - price);
    return true;
}

void ManageCoins::credit(Money amount) {
    const auto current = savedBalance();
    const bool inRange = amount <= kMostCoins && amount >= -kMostCoins;
    if (!current || !inRange || *current + amount > kMostCoins || *current + amount < -kMostCoins) {
        Log::error("Coins: refused a credit of " + amount.text());
        return;
    }
    save(*current + amount);
}

bool ManageCoins::Purchase(float amount) {
    const auto price = Money::fromDollars(amount);
    if (!price) {
        Log::error("Coins: refused a purchase of " + std::to_string(amount));
        return false;
    }
    return spend(*price);
}

void ManageCoins::Addcoins(float amount) {
    const auto credited = Money::fromDollars(amount);
    if (!credited) {
        Log::error("Coins: refused a credit of " + std::to_string(amount));
        return;
    }
    credit(*credited);
}

void ManageCoins::restoreSound() {
    // The listener is resumed only when the stored sound setting is exactly 2; otherwise it stays
    // paused.
    if (_GamePrefs::GetSound() == 2.0f) world().system<Audio>().setListenerPaused(false);
}

void ManageCoins::WatchAdConfirm() {
    GameObject* panel = watchAd.get();
    // Leaves before anything is silenced, so without a panel the sound goes on as before.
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
    // The callbacks hold a Ref and look it up when they run, so an outcome arriving after this
    // object is destroyed does nothing.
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
    credit(kAdReward);
    if (SoundController* sound = SoundController::instance.get()) sound->GamePlayMusicOn();
    restoreSound();
}

// The ad panel and the silence are left in place; NoInternetOk() closes both panels and restores
// the sound.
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

// ManageCoins.h — the player's money: shows the balance (saved under "Coins") and is the only way
// gameplay spends or earns it. Also offers a rewarded advert for 250 coins.
#pragma once
#include "core/GamePrefs.h"
#include "platform/Component.h"

class Label;

class ManageCoins : public Component {
public:
    bool createInstance = true; // register as the game's money manager in Coins
    Ref<Label> coinsText;       // the balance display
    Ref<GameObject> watchAd;    // panel offering a rewarded advert for coins
    Ref<GameObject> noInternet; // panel shown when no advert can be shown

    static constexpr float kAdReward = 250.0f;
    static constexpr double kMostCoins = _GamePrefs::kMostCoins;

    // Spends `amount` when the balance covers it; false (nothing changes) otherwise, and for a
    // negative or non-finite amount or balance.
    bool Purchase(float amount);
    // Adds `amount`, which may be negative; a non-finite amount, or a result that is not finite or
    // beyond kMostCoins, is refused (logged).
    void Addcoins(float amount);
    static double balance();

    void WatchAdConfirm();
    void showRewardedAd();
    void rewardGiven();
    void rewardFailed();
    void NoInternetOk();

    FIELDS(ManageCoins, createInstance, coinsText, watchAd, noInternet)
    BINDABLE(ManageCoins, Purchase, Addcoins, WatchAdConfirm, showRewardedAd, rewardGiven, rewardFailed,
             NoInternetOk)

protected:
    void awake() override;
    void start() override;

private:
    void refresh();
    void restoreSound();
};

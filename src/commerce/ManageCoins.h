// ManageCoins.h — the player's money: shows the balance (saved under "Coins") and is the only way
// gameplay spends or earns it. Also offers a rewarded advert for 250 coins.
#pragma once
#include "core/GamePrefs.h"
#include "core/Money.h"
#include "platform/Component.h"

#include <optional>

class Label;

class ManageCoins : public Component {
public:
    bool createInstance = true; // register as the game's money manager in Coins
    Ref<Label> coinsText;       // the balance display
    Ref<GameObject> watchAd;    // panel offering a rewarded advert for coins
    Ref<GameObject> noInternet; // panel shown when no advert can be shown

    static constexpr Money kAdReward = Money::fromWholeDollars(250);
    // The largest balance kept (a double of dollars holds every cent up to it).
    static constexpr Money kMostCoins = Money::fromWholeDollars(10'000'000'000'000);

    // Spends `price` when the balance covers it; false (nothing changes) otherwise, and for a
    // negative price or a saved balance that is no amount (not finite, beyond kMostCoins).
    bool spend(Money price);
    // Adds `amount`, which may be negative; refused (logged) when the saved balance is no amount or
    // the result would lie beyond ±kMostCoins.
    void credit(Money amount);
    // The float forms: an amount that is not finite or beyond kMostCoins is refused (logged).
    bool Purchase(float amount);
    void Addcoins(float amount);
    // The saved balance; zero when it is no amount.
    static Money balance();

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
    static std::optional<Money> savedBalance();
    void save(Money balance);
    void refresh();
    void restoreSound();
};

// RewardedAdButton.h — the coins button on the HUD: keeps the coin label up to date with the
// saved balance and opens the offer of coins for watching an advert.
#pragma once
#include "platform/Component.h"

#include <cstdint>
#include <string>

class Label;

class RewardedAdButton : public Component {
public:
    // Settings (from the scene)
    Ref<Label> coinsText;    // shows the balance's whole coins
    Ref<GameObject> watchAd; // the watch-an-advert offer (may be absent)

    // Opens the offer; the button's handler.
    void WatchAdConfirm();

    FIELDS(RewardedAdButton, coinsText, watchAd)
    BINDABLE(RewardedAdButton, WatchAdConfirm)

protected:
    void update() override;

private:
    // The text for the balance last seen, remade only when the whole coins change.
    int64_t shownCoins_ = 0;
    std::string shown_;
};

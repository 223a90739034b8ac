#include "ads/RewardedAdButton.h"

#include "core/GamePrefs.h"
#include "core/MoneyText.h"
#include "core/SoundController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Label.h"

#include <cmath>

void RewardedAdButton::update() {
    Label* label = coinsText.get();
    if (!label) return;
    const double balance = _GamePrefs::GetCoins();
    const int64_t coins =
        std::isfinite(balance) && std::fabs(balance) < 9.0e18 ? int64_t(std::trunc(balance)) : 0;
    if (shown_.empty() || coins != shownCoins_) {
        shownCoins_ = coins;
        shown_ = MoneyText::integerPart(balance);
    }
    if (label->text != shown_) label->text = shown_;
}

void RewardedAdButton::WatchAdConfirm() {
    GameObject* offer = watchAd.get();
    if (!offer) return;
    offer->setActive(true);
    if (SoundController* sound = SoundController::instance.get()) {
        sound->GamePlayMusicOff();
        sound->PlayNormalButtonSound();
    }
    world().system<Audio>().setListenerPaused(true);
}

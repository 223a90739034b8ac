#include "ads/MobAdsNetwork.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/OpenUrl.h"

Ref<MobAdsNetwork> MobAdsNetwork::instance;

void MobAdsNetwork::awake() {
    if (MobAdsNetwork* existing = instance.get(); existing && existing != this) {
        world().destroy(gameObject());
        return;
    }
    instance = *this;
    world().dontDestroyOnLoad(gameObject());
}

void MobAdsNetwork::ShowInterstitial() {
    // Nothing is ready before the networks are initialised: nothing shows, nothing is reported.
    Log::info("Ad service: no interstitial ready");
}

void MobAdsNetwork::ShowRewardedAd(std::function<void()> success, std::function<void()> failure) {
    successAction = std::move(success);
    failAction = std::move(failure);
    if (rewardedLoaded || secondNetworkInitialised) return; // shown by the network wrapper
    if (failAction) {
        auto fail = failAction; // the callback may start a new request that replaces the slot
        fail();
    }
    requestRewarded();
}

void MobAdsNetwork::requestRewarded() {
    Log::info("Ad service: rewarded ad requested");
}

void MobAdsNetwork::ShowBanner() {
    statusOfBanner = BannerStatus::Show;
}
void MobAdsNetwork::HideBanner() {
    statusOfBanner = BannerStatus::Hide;
}
void MobAdsNetwork::ShowCustomBanner() {
    statusOfCustomBanner = BannerStatus::Show;
}
void MobAdsNetwork::HideCustomBanner() {
    statusOfCustomBanner = BannerStatus::Hide;
}

void MobAdsNetwork::RateUs() {
    world().system<OpenUrl>().open(kStorePagePrefix + PackageName);
}

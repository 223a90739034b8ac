// MobAdsNetwork.h — the one ad service of the run: interstitials, rewarded ads with success and
// failure callbacks, the two banners, and the game's page in the app store. Lives on an object
// of the first scene and survives every scene load; a second one removes itself. Until the ad
// networks are initialised nothing is ready: no interstitial shows, a rewarded request fails at
// once, and banner requests are remembered for when a banner loads.
#pragma once
#include "platform/Component.h"

#include <functional>
#include <string>

enum class BannerStatus { Show = 0, Hide = 1 };
enum class AdSizes { Banner = 0, SmartBanner = 1 };

class MobAdsNetwork : public Component {
public:
    static Ref<MobAdsNetwork> instance; // the one ad service

    std::function<void()> successAction; // success callback of the latest rewarded request
    std::function<void()> failAction;    // failure callback of the latest rewarded request
    BannerStatus statusOfBanner = BannerStatus::Hide;
    BannerStatus statusOfCustomBanner = BannerStatus::Hide;
    std::string PackageName; // application identifier for the store page

    static constexpr const char* kStorePagePrefix = "market://details?id=";

    void ShowInterstitial();
    void ShowRewardedAd(std::function<void()> success, std::function<void()> failure);
    void ShowBanner();
    void HideBanner();
    void ShowCustomBanner();
    void HideCustomBanner();
    void RateUs();

    // Ad readiness, set by the network wrapper once the networks are initialised.
    bool rewardedLoaded = false; // the first network holds a rewarded ad
    bool secondNetworkInitialised = false;

    FIELDS(MobAdsNetwork, statusOfBanner, statusOfCustomBanner, PackageName, rewardedLoaded,
           secondNetworkInitialised)
    BINDABLE(MobAdsNetwork, ShowInterstitial, ShowBanner, HideBanner, ShowCustomBanner, HideCustomBanner,
             RateUs)

protected:
    void awake() override;

private:
    void requestRewarded();
};

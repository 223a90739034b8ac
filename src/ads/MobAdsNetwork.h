// MobAdsNetwork.h — the one ad service of the run: interstitials, rewarded ads with success and
// failure callbacks, the two banners, and the game's page in the app store. Lives on an object
// of the first scene and survives every scene load; a second one removes itself.
//
// At start-up it gathers consent, initialises both ad networks when consent allows it, preloads
// every kind of ad, shows an app-open ad and hands over to "MainMenu". Each full-screen ad is
// used once and reloaded when it closes; banners are created once and then only shown and
// hidden. Until the networks are initialised nothing is ready: no interstitial shows and a
// rewarded request fails at once. Every failure is logged and never reaches the player.
#pragma once
#include "platform/Component.h"
#include "platform/Registered.h"
#include "platform/services/simulated/PrimaryAdNetwork.h"
#include "platform/services/simulated/SecondaryAdNetwork.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class AdConsentController;

enum class BannerStatus { Show = 0, Hide = 1 };
enum class AdSizes { Banner = 0, SmartBanner = 1 };

class MobAdsNetwork : public Component, public SecondaryAdListener {
public:
    static RegisteredRef<MobAdsNetwork> instance; // the one ad service

    // Ads held by the first network (none until loaded)
    std::shared_ptr<InterstitialAd> interstitial1;
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<BannerView> customBannerView; // medium rectangle
    std::shared_ptr<RewardedAd> rewardedAd;
    std::shared_ptr<AppOpenAd> appOpenAd;

    // Settings (from the scene)
    Ref<AdConsentController> _consentController;
    std::string PackageName; // application identifier for the store page
    bool TestMode = false;   // passed to the second network (test ads)
    std::string GameIdAndroid = "storekeeper-test";
    std::string GameIdIOS; // kept for another platform; not used
    std::string _gameId;   // the identifier actually passed, copied at initialisation
    std::string RewardedPlacementId = "Rewarded_Android";
    std::string InterstitialPlacementId = "Interstitial_Android";
    AdSizes _bannerType = AdSizes::Banner;
    AdPosition _bannerPosition = AdPosition::Top;
    BannerStatus statusOfBanner = BannerStatus::Show; // last requested visibility
    std::string BannerUnitId = "test/banner";
    AdPosition _customBannerPosition = AdPosition::Top;
    BannerStatus statusOfCustomBanner = BannerStatus::Show;
    std::string CustomBannerUnitId = "test/medium-rectangle";
    std::string InterstitialUnitId = "test/interstitial";
    std::string RewardedUnitId = "test/rewarded";
    bool AppOpenRequired = false; // an app-open ad when the game returns to the foreground
    std::string AppOpenUnitId = "test/app-open";
    // Whether the start-up hands over to "MainMenu" (off for a service placed in a test scene)
    bool loadMenuAfterStartUp = true;

    // State
    bool isAdRunning = false;        // a full-screen interstitial or rewarded ad is on screen
    bool isAdClosed = false;         // a full-screen ad just ended: the next resume is its doing
    bool isAppOpenRunning = false;   // an app-open ad is on screen
    bool isRewardedAdLoaded = false; // a first-network rewarded ad has loaded
    bool adsInitialised = false;     // both networks were asked to initialise (once per run)
    bool startUpHandedOver = false;  // the start-up routine toward "MainMenu" has begun
    int startUpScene = -1;           // the world scene the service was created in

    std::function<void()> successAction; // success callback of the latest rewarded request
    std::function<void()> failAction;    // failure callback of the latest rewarded request

    static constexpr const char* kStorePagePrefix = "market://details?id=";
    static constexpr const char* kMenuScene = "MainMenu";
    static constexpr float kAppOpenDelay = 3.0f;     // real seconds before the start-up app-open ad
    static constexpr float kMenuAfterAppOpen = 1.5f; // real seconds after it
    static constexpr float kMenuWithoutAds = 1.5f;

    // What callers use
    void ShowInterstitial();
    void ShowRewardedAd(std::function<void()> success, std::function<void()> failure);
    void ShowBanner();
    void HideBanner();
    void ShowCustomBanner();
    void HideCustomBanner();
    void RateUs();
    // The game's store page, as RateUs opens it; `onFailed` runs when it could not be opened.
    void OpenStorePage(std::function<void()> onFailed);

    // Start-up
    void InitializeConsentBasedAds();
    void InitializeAdsConsent();
    void InitializeAds();

    // Kept for buttons
    void RemoveBanner();
    void ShowSecondInterstitial();
    void ShowSecondRewarded();
    void ShowRewardedAd(); // a rewarded ad whose reward does nothing
    void ShowAppOpenAd();

    FIELDS(MobAdsNetwork, _consentController, PackageName, TestMode, GameIdAndroid, GameIdIOS, _gameId,
           RewardedPlacementId, InterstitialPlacementId, _bannerType, _bannerPosition, statusOfBanner,
           BannerUnitId, _customBannerPosition, statusOfCustomBanner, CustomBannerUnitId, InterstitialUnitId,
           RewardedUnitId, AppOpenRequired, AppOpenUnitId, loadMenuAfterStartUp, isAdRunning, isAdClosed,
           isAppOpenRunning, isRewardedAdLoaded, adsInitialised, startUpHandedOver, startUpScene)
    BINDABLE(MobAdsNetwork, ShowInterstitial, ShowBanner, HideBanner, ShowCustomBanner, HideCustomBanner,
             RateUs, RemoveBanner, ShowSecondInterstitial, ShowSecondRewarded, ShowAppOpenAd)

    // The second network's listener
    void onInitializationComplete() override;
    void onInitializationFailed(SecondaryInitializationError, const std::string& message) override;
    void onAdLoaded(const std::string& placementId) override;
    void onAdFailedToLoad(const std::string& placementId, SecondaryLoadError,
                          const std::string& message) override;
    void onShowFailure(const std::string& placementId, SecondaryShowError,
                       const std::string& message) override;
    void onShowStart(const std::string& placementId) override;
    void onShowClick(const std::string& placementId) override;
    void onShowComplete(const std::string& placementId, ShowCompletionState state) override;

protected:
    void awake() override;
    void start() override;
    void onApplicationPause(bool paused) override;

private:
    PrimaryAdNetwork& first() const;
    SecondaryAdNetwork& second() const;
    void ConsentCompleted(std::optional<std::string> error);
    Routine LoadMainMenu();
    Routine LoadSceneWithoutAds();
    void handOver(); // loads "MainMenu" unless the start-up scene was left meanwhile
    bool stillStartingUp() const;
    void InitComplete();
    static AdRequest CreateAdRequest() { return {}; }
    void RequestBanner();
    void BannerAdLoaded();
    void RequestCustomBanner();
    void CustomBannerAdLoaded();
    void RequestInterstitial1();
    void CheckinterstitialStatus();
    void CreateAndLoadRewardedAd();
    void CheckRewardAdStatus();
    void LoadAppOpenAd();
    void RegisterEventHandlers(AppOpenAd& ad);
    void LoadSecondInterstitial();
    void LoadSecondRewarded();
};

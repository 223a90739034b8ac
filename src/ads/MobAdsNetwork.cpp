#include "ads/MobAdsNetwork.h"

#include "ads/AdConsentController.h"
#include "core/SavedKeys.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/OpenUrl.h"

#include <cstdio>
#include <exception>

RegisteredRef<MobAdsNetwork> MobAdsNetwork::instance;

namespace {
// A load can come back with neither an ad nor an error; the log then reads "no ad".
std::string describe(const std::optional<AdError>& error) {
    return error ? error->message : std::string("no ad");
}
} // namespace

PrimaryAdNetwork& MobAdsNetwork::first() const {
    return world().system<PrimaryAdNetwork>();
}
SecondaryAdNetwork& MobAdsNetwork::second() const {
    return world().system<SecondaryAdNetwork>();
}

void MobAdsNetwork::awake() {
    // The first instance to wake keeps the slot. A later copy destroys its whole game object, not
    // just this component, and returns before it records a scene or asks to survive scene loads.
    if (MobAdsNetwork* existing = instance.get(); existing && existing != this) {
        world().destroy(gameObject());
        return;
    }
    instance = *this;
    // Recorded before any scene change, because stillStartingUp() compares the active scene with
    // it to tell whether the start-up scene has been left.
    startUpScene = world().activeScene();
    world().dontDestroyOnLoad(gameObject());
}

void MobAdsNetwork::start() {
    // Keeps a duplicate turned away in awake() from gathering consent, should start() still reach
    // it.
    if (instance.get() != this) return;
    InitializeConsentBasedAds();
}

// ---- Start-up ---------------------------------------------------------------------------------

void MobAdsNetwork::InitializeConsentBasedAds() {
    AdConsentController* consent = _consentController.get();
    if (!consent) {
        Log::error("Ad service: no consent controller; starting without ads");
        // The flag is shared with InitializeAds() and ConsentCompleted(), so that one start-up
        // routine begins and not two competing ones.
        if (!startUpHandedOver) {
            startUpHandedOver = true;
            startRoutine(LoadSceneWithoutAds());
        }
        return;
    }
    // A choice stored on an earlier run allows ads at once; the refresh below then changes nothing.
    if (consent->CanRequestAds()) InitializeAds();
    InitializeAdsConsent();
}

void MobAdsNetwork::InitializeAdsConsent() {
    AdConsentController* consent = _consentController.get();
    if (!consent) return;
    Ref<MobAdsNetwork> self(*this);
    consent->GatherConsent([self](std::optional<std::string> error) {
        if (MobAdsNetwork* ads = self.get()) ads->ConsentCompleted(std::move(error));
    });
}

void MobAdsNetwork::ConsentCompleted(std::optional<std::string> error) {
    if (error) {
        Log::error("Failed to gather consent with error: " + *error);
        world().system<Prefs>().setInt(SavedKeys::Consent, 0);
    } else {
        Log::info("Ad service: the consent has been updated");
    }
    AdConsentController* consent = _consentController.get();
    // Asked even after an error: a failed refresh does not by itself rule out ads, since the
    // service may still allow them from an earlier choice.
    if (consent && consent->CanRequestAds()) {
        InitializeAds();
    } else if (!startUpHandedOver) {
        // Reached when ads are not allowed and no start-up routine has begun. If a stored choice
        // already started LoadMainMenu(), a later refusal skips this, so the menu is not loaded
        // twice. Setting the flag also makes later InitializeAds() calls return at once.
        startUpHandedOver = true;
        startRoutine(LoadSceneWithoutAds());
    }
}

void MobAdsNetwork::InitializeAds() {
    // Once per run: a consent refresh after a stored choice neither initialises again nor loads the
    // menu a second time.
    if (adsInitialised || startUpHandedOver) return;
    adsInitialised = true;
    startUpHandedOver = true;
    PrimaryAdNetwork& network = first();
    // The ad handlers change this component's state and start new loads, so their events are asked
    // for on the main thread before the network starts.
    network.setRaiseAdEventsOnMainThread(true);
    Ref<MobAdsNetwork> self(*this);
    network.initialize([self] {
        if (MobAdsNetwork* ads = self.get()) ads->InitComplete();
    });
    _gameId = GameIdAndroid;
    SecondaryAdNetwork& other = second();
    // Passing this makes the service the listener, so the outcome arrives in
    // onInitializationComplete() or onInitializationFailed().
    if (!other.isInitialized() && other.isSupported()) other.initialize(_gameId, TestMode, this);
    startRoutine(LoadMainMenu());
}

Routine MobAdsNetwork::LoadMainMenu() {
    // With waits of 3.0 and 1.5 seconds, the app-open ad is tried 3 seconds in and the hand-over
    // follows at 4.5, whether or not an ad was ready. The scene is checked before each of the two
    // steps, since it can change during a wait.
    co_await waitRealtime(kAppOpenDelay);
    if (stillStartingUp()) ShowAppOpenAd();
    co_await waitRealtime(kMenuAfterAppOpen);
    handOver();
}

Routine MobAdsNetwork::LoadSceneWithoutAds() {
    co_await waitRealtime(kMenuWithoutAds);
    handOver();
}

bool MobAdsNetwork::stillStartingUp() const {
    return world().activeScene() == startUpScene;
}

void MobAdsNetwork::handOver() {
    if (!loadMenuAfterStartUp) return;
    // Another scene opened meanwhile (automation, a test) keeps the player where they are.
    if (!stillStartingUp()) {
        Log::info("Ad service: another scene is open; the main menu is not loaded");
        return;
    }
    world().system<SceneManager>().load(kMenuScene);
}

void MobAdsNetwork::InitComplete() {
    Log::info("Ad service: the first network is initialised");
    Ref<MobAdsNetwork> self(*this);
    // The initialisation callback is not assumed to arrive on the main thread, so the first loads
    // are moved there. The Ref is checked again inside because the service may be gone by the time
    // the queued work runs.
    first().runOnMainThread([self] {
        MobAdsNetwork* ads = self.get();
        if (!ads) return;
        ads->RequestBanner();
        ads->RequestCustomBanner();
        ads->RequestInterstitial1();
        ads->CreateAndLoadRewardedAd();
        ads->LoadAppOpenAd();
    });
}

// ---- Banners ----------------------------------------------------------------------------------

void MobAdsNetwork::RequestBanner() {
    // Takes the former view down before its pointer is overwritten, so that two banners do not
    // stay up at the same position.
    if (bannerView) bannerView->destroy();
    // SmartBanner takes the full-width size.
    const AdSize size = _bannerType == AdSizes::Banner ? AdSize::banner() : AdSize::fullWidth();
    bannerView = first().createBannerView(BannerUnitId, size, _bannerPosition);
    Ref<MobAdsNetwork> self(*this);
    // Subscribed before loadAd(), so that a load which finishes quickly still finds its handler.
    bannerView->onBannerAdLoaded.subscribe([self] {
        if (MobAdsNetwork* ads = self.get()) ads->BannerAdLoaded();
    });
    bannerView->loadAd(CreateAdRequest()); // a loaded banner shows itself
}

// Applies the visibility asked for while the load was under way. The view appears by itself once
// loaded, so a HideBanner() made in the meantime has to be carried out here.
void MobAdsNetwork::BannerAdLoaded() {
    if (statusOfBanner == BannerStatus::Hide) {
        if (bannerView) bannerView->hide();
    } else {
        ShowBanner();
    }
}

void MobAdsNetwork::RequestCustomBanner() {
    if (customBannerView) customBannerView->destroy();
    customBannerView =
        first().createBannerView(CustomBannerUnitId, AdSize::mediumRectangle(), _customBannerPosition);
    Ref<MobAdsNetwork> self(*this);
    customBannerView->onBannerAdLoaded.subscribe([self] {
        if (MobAdsNetwork* ads = self.get()) ads->CustomBannerAdLoaded();
    });
    customBannerView->loadAd(CreateAdRequest());
}

// Works as BannerAdLoaded() does: a HideCustomBanner() made during the load wins over the view
// appearing by itself.
void MobAdsNetwork::CustomBannerAdLoaded() {
    if (statusOfCustomBanner == BannerStatus::Hide) {
        if (customBannerView) customBannerView->hide();
    } else {
        ShowCustomBanner();
    }
}

// Records the wish before looking at the view, so that it also holds for a load in progress. With
// no view yet it requests one; when that has loaded, BannerAdLoaded() comes back here, finds the
// view and does not request again.
void MobAdsNetwork::ShowBanner() {
    statusOfBanner = BannerStatus::Show;
    if (bannerView)
        bannerView->show();
    else
        RequestBanner();
}
void MobAdsNetwork::HideBanner() {
    // With no view yet only this status changes, and BannerAdLoaded() acts on it later.
    statusOfBanner = BannerStatus::Hide;
    if (bannerView) bannerView->hide();
}
void MobAdsNetwork::ShowCustomBanner() {
    // Kept apart from statusOfBanner, so the two banners can be shown and hidden independently.
    statusOfCustomBanner = BannerStatus::Show;
    if (customBannerView)
        customBannerView->show();
    else
        RequestCustomBanner();
}
void MobAdsNetwork::HideCustomBanner() {
    statusOfCustomBanner = BannerStatus::Hide;
    if (customBannerView) customBannerView->hide();
}

void MobAdsNetwork::RemoveBanner() {
    try {
        if (bannerView) bannerView->destroy();
    } catch (const std::exception& fault) {
        Log::error(fault.what());
    }
}

// ---- Interstitial -----------------------------------------------------------------------------

void MobAdsNetwork::RequestInterstitial1() {
    // Empties the slot before loading. Until the new ad arrives, ShowInterstitial() finds nothing
    // here and turns to the second network.
    if (interstitial1) {
        interstitial1->destroy();
        interstitial1.reset();
    }
    Ref<MobAdsNetwork> self(*this);
    first().loadInterstitial(InterstitialUnitId, CreateAdRequest(),
                             [self](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                                 MobAdsNetwork* ads = self.get();
                                 if (!ads) return;
                                 // Either an error or a missing ad counts as failure. The slot
                                 // stays empty and no retry is started here; a ShowInterstitial()
                                 // that finds no ad asks for a new one after turning to the second
                                 // network.
                                 if (error || !ad) {
                                     ads->isAdRunning = false;
                                     Log::error("interstitial ad1 failed to load an ad with error : " +
                                                describe(error));
                                     return;
                                 }
                                 Log::info("Interstitial ad1 loaded with response : " + ad->responseInfo());
                                 ads->interstitial1 = ad;
                                 ad->onAdFullScreenContentClosed.subscribe([self] {
                                     MobAdsNetwork* a = self.get();
                                     if (!a) return;
                                     Log::info("Interstitial ad1 full screen content closed.");
                                     a->RequestInterstitial1();
                                     a->isAdRunning = false;
                                     a->isAdClosed = true;
                                 });
                             });
}

// Attaches the opened and failed handlers at show time, while the closed handler was attached at
// load. Both only assign isAdRunning, so attaching them twice to the same ad gives the same
// result.
void MobAdsNetwork::CheckinterstitialStatus() {
    if (!interstitial1) return;
    Ref<MobAdsNetwork> self(*this);
    interstitial1->onAdFullScreenContentOpened.subscribe([self] {
        if (MobAdsNetwork* a = self.get()) a->isAdRunning = true;
    });
    interstitial1->onAdFullScreenContentFailed.subscribe([self](const AdError&) {
        if (MobAdsNetwork* a = self.get()) a->isAdRunning = false;
    });
}

// Prefers a ready first-network ad and returns early, because that ad's closed handler starts the
// reload. Otherwise it turns to the second network and also asks the first for a fresh ad, so that
// a later call may find one. Exceptions end here in the log and do not reach the caller.
void MobAdsNetwork::ShowInterstitial() {
    try {
        if (interstitial1 && interstitial1->canShowAd()) {
            CheckinterstitialStatus();
            interstitial1->show();
            return;
        }
        if (second().isInitialized()) {
            // Set before the show, so that a resume arriving ahead of onShowComplete() is already
            // put down to the ad.
            isAdClosed = true;
            second().show(InterstitialPlacementId, this);
        } else {
            LoadSecondInterstitial();
        }
        RequestInterstitial1();
    } catch (const std::exception& fault) {
        Log::error(fault.what());
    }
}

// Bypasses the first network and leaves its slot untouched. The second network's own reload
// follows in onShowComplete().
void MobAdsNetwork::ShowSecondInterstitial() {
    try {
        if (!second().isInitialized()) return;
        isAdClosed = true;
        second().show(InterstitialPlacementId, this);
    } catch (const std::exception& fault) {
        Log::error(fault.what());
    }
}

// ---- Rewarded ---------------------------------------------------------------------------------

void MobAdsNetwork::CreateAndLoadRewardedAd() {
    if (rewardedAd) {
        rewardedAd->destroy();
        // The slot empties but isRewardedAdLoaded keeps its value, so the two can disagree until
        // the load answers.
        rewardedAd.reset();
    }
    Ref<MobAdsNetwork> self(*this);
    first().loadRewarded(RewardedUnitId, CreateAdRequest(),
                         [self](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                             MobAdsNetwork* ads = self.get();
                             if (!ads) return;
                             if (error || !ad) {
                                 ads->isAdRunning = false;
                                 Log::error("Rewarded ad failed to load an ad with error : " +
                                            describe(error));
                                 // Clearing the flag sends the next rewarded request on to the
                                 // second network or, if that is not initialised, to the failure
                                 // callback.
                                 ads->isRewardedAdLoaded = false;
                                 return;
                             }
                             Log::info("Rewarded ad loaded with response : " + ad->responseInfo());
                             ads->rewardedAd = ad;
                             ads->isRewardedAdLoaded = true;
                             ad->onAdFullScreenContentClosed.subscribe([self] {
                                 MobAdsNetwork* a = self.get();
                                 if (!a) return;
                                 a->CreateAndLoadRewardedAd();
                                 Log::info("Rewarded ad full screen content closed.");
                                 a->isAdRunning = false;
                                 a->isAdClosed = true;
                             });
                         });
}

// rewardedAd must be set, as it is dereferenced without a check; ShowRewardedAd() tests it before
// calling.
void MobAdsNetwork::CheckRewardAdStatus() {
    Ref<MobAdsNetwork> self(*this);
    rewardedAd->onAdFullScreenContentOpened.subscribe([self] {
        if (MobAdsNetwork* a = self.get()) a->isAdRunning = true;
    });
    rewardedAd->onAdFullScreenContentFailed.subscribe([self](const AdError&) {
        if (MobAdsNetwork* a = self.get()) a->isAdRunning = false;
    });
}

// Stores both callbacks, then takes one of three routes: the loaded first-network ad, the second
// network if it is initialised, or the failure callback followed by a new load. On the second
// route the reward comes later, through onShowComplete(). An exception is logged and ends the
// request without running the failure callback.
void MobAdsNetwork::ShowRewardedAd(std::function<void()> success, std::function<void()> failure) {
    successAction = std::move(success);
    failAction = std::move(failure);
    try {
        if (isRewardedAdLoaded) {
            // Loaded flag set but the ad is being reloaded after use: nothing to show.
            if (!rewardedAd) throw std::runtime_error("the rewarded ad is not there (being reloaded)");
            CheckRewardAdStatus();
            if (rewardedAd->canShowAd()) {
                // The reward runs the latest request's callback: a request made while this ad
                // plays replaces the slot.
                Ref<MobAdsNetwork> self(*this);
                rewardedAd->show([self](const Reward&) {
                    MobAdsNetwork* ads = self.get();
                    if (!ads || !ads->successAction) return;
                    // Copied before the call, because the callback may make a rewarded request of
                    // its own and replace successAction while it is still running.
                    auto reward = ads->successAction;
                    reward();
                });
            }
            return;
        }
        if (second().isInitialized()) {
            isAdClosed = true;
            second().show(RewardedPlacementId, this);
            return;
        }
    } catch (const std::exception& fault) {
        Log::error(std::string("Catch ") + fault.what());
        return;
    }
    if (failAction) {
        auto fail = failAction; // the callback may start a new request that replaces the slot
        fail();
    }
    // This request has already been answered as failed; the load serves a later one.
    CreateAndLoadRewardedAd();
}

// Repeats the latest request with its callbacks. The parameters are taken by value, so both
// functions are copied before ShowRewardedAd() writes to the same two fields.
void MobAdsNetwork::ShowSecondRewarded() {
    ShowRewardedAd(successAction, failAction);
}

// Leaves the stored callbacks alone, so this ad does not pay out an earlier request's reward. With
// nothing to show it only starts a load.
void MobAdsNetwork::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->canShowAd())
        rewardedAd->show([](const Reward&) {});
    else
        CreateAndLoadRewardedAd();
}

// ---- App-open ---------------------------------------------------------------------------------

void MobAdsNetwork::LoadAppOpenAd() {
    if (appOpenAd) {
        appOpenAd->destroy();
        appOpenAd.reset();
    }
    Ref<MobAdsNetwork> self(*this);
    first().loadAppOpen(AppOpenUnitId, CreateAdRequest(),
                        [self](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
                            MobAdsNetwork* ads = self.get();
                            if (!ads) return;
                            if (error || !ad) {
                                Log::error("app open ad failed to load an ad with error : " +
                                           describe(error));
                                return;
                            }
                            Log::info("App open ad loaded with response : " + ad->responseInfo());
                            ads->appOpenAd = ad;
                            // Needed after each load: the handlers belong to one ad object and do
                            // not carry over to its replacement.
                            ads->RegisterEventHandlers(*ad);
                        });
}

void MobAdsNetwork::RegisterEventHandlers(AppOpenAd& ad) {
    Ref<MobAdsNetwork> self(*this);
    ad.onAdPaid.subscribe([](const AdValue& value) {
        char line[128];
        // The amount is logged in millionths of the currency unit, so 1500000 stands for 1.5. An
        // overlong currency code is cut to fit the buffer, which holds 127 characters and the
        // terminator.
        std::snprintf(line, sizeof line, "App open ad paid %lld %s.",
                      static_cast<long long>(value.valueMicros), value.currencyCode.c_str());
        Log::info(line);
    });
    ad.onAdImpressionRecorded.subscribe([] { Log::info("App open ad recorded an impression."); });
    ad.onAdClicked.subscribe([] { Log::info("App open ad was clicked."); });
    ad.onAdFullScreenContentOpened.subscribe([self] {
        if (MobAdsNetwork* a = self.get()) a->isAppOpenRunning = true;
        Log::info("App open ad full screen content opened.");
    });
    ad.onAdFullScreenContentClosed.subscribe([self] {
        MobAdsNetwork* a = self.get();
        if (!a) return;
        a->isAppOpenRunning = false;
        Log::info("App open ad full screen content closed.");
        // The ad just closed is spent, so the next one is loaded now to be ready for a later
        // resume.
        a->LoadAppOpenAd();
    });
    ad.onAdFullScreenContentFailed.subscribe([](const AdError& error) {
        Log::error("App open ad failed to open full screen content with error : " + error.message);
    });
}

void MobAdsNetwork::ShowAppOpenAd() {
    if (appOpenAd && appOpenAd->canShowAd()) {
        Log::info("Showing app open ad.");
        appOpenAd->show();
    } else {
        Log::info("App open ad is not ready yet.");
    }
}

// Decides whether a resume shows an app-open ad. isAdClosed is used up by one resume: after an
// interstitial closes, the next resume clears it and shows nothing, and the one after that may
// show an ad. While isAdRunning is set the method returns before that test, so the flag waits for
// a later resume. isAppOpenRunning prevents a second app-open ad on top of an open one.
void MobAdsNetwork::onApplicationPause(bool paused) {
    if (paused || !AppOpenRequired || isAdRunning) return;
    if (isAdClosed) {
        isAdClosed = false; // this resume is the end of a full-screen ad
        return;
    }
    if (!isAppOpenRunning) ShowAppOpenAd();
}

// ---- The second network -----------------------------------------------------------------------

void MobAdsNetwork::LoadSecondInterstitial() {
    // The second network's ads are not held here but named by placement; the answer comes to
    // onAdLoaded() or onAdFailedToLoad().
    second().load(InterstitialPlacementId, this);
}
void MobAdsNetwork::LoadSecondRewarded() {
    second().load(RewardedPlacementId, this);
}

// Requests one ad for each placement once the network is ready. After that, each completed show
// loads its own replacement in onShowComplete().
void MobAdsNetwork::onInitializationComplete() {
    Log::info("Ad network 2: initialisation complete");
    LoadSecondInterstitial();
    LoadSecondRewarded();
}
void MobAdsNetwork::onInitializationFailed(SecondaryInitializationError, const std::string& message) {
    Log::info("Ad network 2: initialisation failed: " + message);
}
void MobAdsNetwork::onAdLoaded(const std::string& placementId) {
    Log::info("Ad network 2: loaded " + placementId);
}
void MobAdsNetwork::onAdFailedToLoad(const std::string& placementId, SecondaryLoadError,
                                     const std::string& message) {
    Log::info("Ad network 2: failed to load " + placementId + ": " + message);
}
void MobAdsNetwork::onShowFailure(const std::string& placementId, SecondaryShowError,
                                  const std::string& message) {
    Log::info("Ad network 2: show failed " + placementId + ": " + message);
    // onShowStart() may have set this already; left set, it would make onApplicationPause() return
    // early on each resume.
    isAdRunning = false;
}
void MobAdsNetwork::onShowStart(const std::string& placementId) {
    Log::info("Ad network 2: show started " + placementId);
    isAdRunning = true;
}
void MobAdsNetwork::onShowClick(const std::string& placementId) {
    Log::info("Ad network 2: show clicked " + placementId);
}
// The placement decides what is reloaded and whether the reward runs; an id that matches neither
// only updates the flags. Those change last, so a reward callback still sees isAdRunning as
// onShowStart() left it.
void MobAdsNetwork::onShowComplete(const std::string& placementId, ShowCompletionState) {
    Log::info("Ad network 2: show complete " + placementId);
    // Skipped or watched, the showing counts as finished.
    if (placementId == InterstitialPlacementId) {
        LoadSecondInterstitial();
    } else if (placementId == RewardedPlacementId) {
        if (successAction) {
            // The local copy stays valid if the callback makes a new rewarded request and replaces
            // the slot.
            auto reward = successAction;
            reward();
        }
        LoadSecondRewarded();
    }
    isAdRunning = false;
    isAdClosed = true;
}

void MobAdsNetwork::RateUs() {
    OpenStorePage({});
}

void MobAdsNetwork::OpenStorePage(std::function<void()> onFailed) {
    world().system<OpenUrl>().open(kStorePagePrefix + PackageName, std::move(onFailed));
}

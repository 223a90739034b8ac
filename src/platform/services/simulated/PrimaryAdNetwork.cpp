#include "platform/services/simulated/PrimaryAdNetwork.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/ServicePanels.h"

#include <algorithm>
#include <cmath>

const char* toString(FullScreenKind kind) {
    switch (kind) {
    case FullScreenKind::Interstitial:
        return "interstitial";
    case FullScreenKind::Rewarded:
        return "rewarded ad";
    case FullScreenKind::AppOpen:
        return "app open ad";
    }
    return "ad";
}

// ---- BannerView -------------------------------------------------------------------------------

BannerView::BannerView(PrimaryAdNetwork& network, std::string unitId, AdSize size, AdPosition position)
    : network_(&network), unitId_(std::move(unitId)), size_(size), position_(position) {
    network.banners_.push_back(this);
}

BannerView::~BannerView() {
    if (!network_) return;
    if (panel_ != 0) network_->world_.system<ServicePanels>().close(panel_);
    std::erase(network_->banners_, this);
}

void BannerView::loadAd(const AdRequest&) {
    if (!network_ || destroyed_) return;
    network_->loadBanner(*this);
}

void BannerView::show() {
    if (!network_ || destroyed_) return;
    network_->log("banner show (" + unitId_ + ")");
    hidden_ = false;
    refreshPanel();
}

void BannerView::hide() {
    if (!network_ || destroyed_) return;
    network_->log("banner hide (" + unitId_ + ")");
    hidden_ = true;
    refreshPanel();
}

void BannerView::destroy() {
    if (!network_ || destroyed_) return;
    network_->log("banner destroy (" + unitId_ + ")");
    destroyed_ = true;
    ++loadSerial_;
    refreshPanel();
}

void BannerView::refreshPanel() {
    if (!network_) return;
    ServicePanels& panels = network_->world_.system<ServicePanels>();
    const bool wanted = loaded_ && !hidden_ && !destroyed_;
    if (wanted && panel_ == 0) {
        ServicePanel panel;
        panel.kind = PanelKind::Banner;
        panel.owner = PrimaryAdNetwork::kName;
        panel.title = "Advertisement";
        panel.text = size_.width < 0
                         ? "Banner, full width"
                         : "Banner " + std::to_string(size_.width) + "x" + std::to_string(size_.height);
        panel.position = int(position_);
        panel.width = size_.width;
        panel.height = size_.height;
        std::weak_ptr<BannerView> self = weak_from_this();
        panel.buttons = {{"Learn more", true, [self] {
                              if (auto banner = self.lock()) {
                                  if (banner->network_)
                                      banner->network_->log("banner clicked (" + banner->unitId_ + ")");
                                  banner->onAdClicked.raise();
                              }
                          }}};
        panel_ = panels.open(std::move(panel));
        if (!impressionRecorded_) {
            impressionRecorded_ = true;
            onAdImpressionRecorded.raise();
            onAdPaid.raise(AdValue{800, "USD"});
        }
    } else if (!wanted && panel_ != 0) {
        panels.close(panel_);
        panel_ = 0;
    }
}

// ---- FullScreenAd -----------------------------------------------------------------------------

FullScreenAd::FullScreenAd(PrimaryAdNetwork& network, FullScreenKind kind, std::string unitId, int responseId)
    : network_(&network), kind_(kind), unitId_(std::move(unitId)), responseId_(responseId) {
    network.ads_.push_back(this);
}

FullScreenAd::~FullScreenAd() {
    if (network_) std::erase(network_->ads_, this);
}

bool FullScreenAd::canShowAd() const {
    return network_ && !shown_ && !destroyed_ && !network_->adShowing();
}

void FullScreenAd::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (network_) network_->log(std::string(toString(kind_)) + " destroy (" + unitId_ + ")");
}

std::string FullScreenAd::responseInfo() const {
    return "{ \"responseId\": \"sim-" + std::to_string(responseId_) +
           "\", \"adapter\": \"simulated\", \"unit\": \"" + unitId_ + "\" }";
}

void FullScreenAd::showAd(std::function<void(const Reward&)> onReward) {
    if (network_) network_->show(*this, std::move(onReward));
}

// ---- PrimaryAdNetwork -------------------------------------------------------------------------

PrimaryAdNetwork::PrimaryAdNetwork(World& world) : world_(world) {}

PrimaryAdNetwork::~PrimaryAdNetwork() {
    for (BannerView* banner : banners_) {
        banner->network_ = nullptr;
        banner->panel_ = 0;
    }
    for (FullScreenAd* ad : ads_)
        ad->network_ = nullptr;
    showing_.reset();
}

void PrimaryAdNetwork::log(const std::string& text) const {
    Log::info(std::string(kName) + ": " + text);
}

void PrimaryAdNetwork::later(double seconds, std::function<void()> call) {
    calls_.after(world_.time(), seconds, std::move(call));
}

void PrimaryAdNetwork::setRaiseAdEventsOnMainThread(bool mainThread) {
    log(std::string("raise ad events on the main thread: ") + (mainThread ? "yes" : "no"));
}

void PrimaryAdNetwork::initialize(std::function<void()> onComplete) {
    log("initialize");
    if (initialized_) {
        later(0.0, [onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        });
        return;
    }
    if (onComplete) initializeDone_.push_back(std::move(onComplete));
    if (initializing_) return;
    initializing_ = true;
    later(initializeSeconds, [this] {
        initialized_ = true;
        initializing_ = false;
        log("initialization complete");
        std::vector<std::function<void()>> done;
        done.swap(initializeDone_);
        for (auto& callback : done)
            callback();
    });
}

void PrimaryAdNetwork::runOnMainThread(std::function<void()> action) {
    later(0.0, std::move(action));
}

std::shared_ptr<BannerView> PrimaryAdNetwork::createBannerView(std::string unitId, AdSize size,
                                                               AdPosition position) {
    log("banner create (" + unitId + ", " + std::to_string(size.width) + "x" + std::to_string(size.height) +
        ", position " + std::to_string(int(position)) + ")");
    return std::make_shared<BannerView>(*this, std::move(unitId), size, position);
}

std::optional<AdError> PrimaryAdNetwork::loadError(const std::string& unitId) const {
    if (unitId.empty()) return AdError{AdError::InvalidRequest, "Invalid request: the ad unit is empty"};
    if (offline_) return AdError{AdError::NetworkError, "Network error: no connection"};
    if (fill_ == AdFill::NoFill) return AdError{AdError::NoFill, "No fill."};
    return std::nullopt;
}

void PrimaryAdNetwork::loadBanner(BannerView& banner) {
    log("banner load (" + banner.unitId_ + ")");
    const uint64_t serial = ++banner.loadSerial_;
    std::weak_ptr<BannerView> weak = banner.weak_from_this();
    later(loadLatencySeconds(), [this, weak, serial] {
        std::shared_ptr<BannerView> b = weak.lock();
        if (!b || b->loadSerial_ != serial || b->destroyed_) return;
        if (std::optional<AdError> error = loadError(b->unitId_)) {
            log("banner failed to load (" + b->unitId_ + "): " + error->message);
            b->onBannerAdLoadFailed.raise(*error);
            return;
        }
        log("banner loaded (" + b->unitId_ + ")");
        b->loaded_ = true;
        b->refreshPanel();
        b->onBannerAdLoaded.raise();
    });
}

template <class Ad>
void PrimaryAdNetwork::load(FullScreenKind kind, const std::string& unitId, AdLoadCallback<Ad> onLoaded) {
    log(std::string(toString(kind)) + " load (" + unitId + ")");
    later(loadLatencySeconds(), [this, kind, unitId, onLoaded = std::move(onLoaded)] {
        if (std::optional<AdError> error = loadError(unitId)) {
            log(std::string(toString(kind)) + " failed to load (" + unitId + "): " + error->message);
            if (onLoaded) onLoaded(nullptr, error);
            return;
        }
        log(std::string(toString(kind)) + " loaded (" + unitId + ")");
        auto ad = std::make_shared<Ad>(*this, unitId, ++lastResponseId_);
        if (onLoaded) onLoaded(std::move(ad), std::nullopt);
    });
}

void PrimaryAdNetwork::loadInterstitial(const std::string& unitId, const AdRequest&,
                                        AdLoadCallback<InterstitialAd> onLoaded) {
    load<InterstitialAd>(FullScreenKind::Interstitial, unitId, std::move(onLoaded));
}

void PrimaryAdNetwork::loadRewarded(const std::string& unitId, const AdRequest&,
                                    AdLoadCallback<RewardedAd> onLoaded) {
    load<RewardedAd>(FullScreenKind::Rewarded, unitId, std::move(onLoaded));
}

void PrimaryAdNetwork::loadAppOpen(const std::string& unitId, const AdRequest&,
                                   AdLoadCallback<AppOpenAd> onLoaded) {
    load<AppOpenAd>(FullScreenKind::AppOpen, unitId, std::move(onLoaded));
}

float PrimaryAdNetwork::countdownFor(FullScreenKind kind) const {
    switch (kind) {
    case FullScreenKind::Interstitial:
        return interstitialSeconds;
    case FullScreenKind::Rewarded:
        return rewardedSeconds;
    case FullScreenKind::AppOpen:
        return appOpenSeconds;
    }
    return interstitialSeconds;
}

void PrimaryAdNetwork::show(FullScreenAd& ad, std::function<void(const Reward&)> onReward) {
    log(std::string(toString(ad.kind_)) + " show (" + ad.unitId_ + ")");
    if (!ad.canShowAd()) {
        const AdError error = ad.destroyed_ ? AdError{AdError::NotReady, "The ad has been destroyed"}
                              : ad.shown_   ? AdError{AdError::AlreadyShown, "The ad has already been shown"}
                                            : AdError{AdError::NotReady, "Another full-screen ad is showing"};
        log(std::string(toString(ad.kind_)) + " failed to show: " + error.message);
        std::weak_ptr<FullScreenAd> weak = ad.weak_from_this();
        later(0.0, [weak, error] {
            if (auto a = weak.lock()) a->onAdFullScreenContentFailed.raise(error);
        });
        return;
    }
    ad.shown_ = true;
    showing_ = Showing{ad.shared_from_this(), std::move(onReward)};
    later(0.0, [this] { present(); });
}

void PrimaryAdNetwork::present() {
    if (!showing_ || showing_->presented) return;
    Showing& s = *showing_;
    s.presented = true;
    s.endsAt = world_.time().unscaledTime + double(countdownFor(s.ad->kind_));
    ServicePanel panel;
    panel.kind = PanelKind::FullScreenAd;
    panel.owner = kName;
    panel.title = "Advertisement";
    panel.buttons = {{"Close", false, [this] { closeShownAd(); }},
                     {"Learn more", true, [this] { clickShownAd(); }}};
    s.panel = world_.system<ServicePanels>().open(std::move(panel));
    updateCountdown();
    log(std::string(toString(s.ad->kind_)) + " opened (" + s.ad->unitId_ + ")");
    std::shared_ptr<FullScreenAd> ad = s.ad;
    if (pauseApplicationDuringAds) world_.applicationPause(true);
    ad->onAdFullScreenContentOpened.raise();
    ad->onAdImpressionRecorded.raise();
    ad->onAdPaid.raise(AdValue{ad->kind_ == FullScreenKind::Rewarded ? 12000 : 6000, "USD"});
}

void PrimaryAdNetwork::updateCountdown() {
    Showing& s = *showing_;
    if (s.countdownDone) return;
    const double left = s.endsAt - world_.time().unscaledTime;
    ServicePanels& panels = world_.system<ServicePanels>();
    if (left <= 1e-6) {
        s.countdownDone = true;
        panels.setText(s.panel, s.ad->kind_ == FullScreenKind::Rewarded
                                    ? "Reward earned. You can close the ad."
                                    : "You can close the ad.");
        panels.setEnabled(s.panel, "Close", true);
        return;
    }
    const int seconds = int(std::ceil(left - 1e-6));
    if (seconds == s.secondsShown) return;
    s.secondsShown = seconds;
    panels.setText(s.panel, (s.ad->kind_ == FullScreenKind::Rewarded ? "Reward in " : "Close in ") +
                                std::to_string(seconds) + " s");
}

float PrimaryAdNetwork::shownAdSecondsLeft() const {
    if (!showing_) return 0.0f;
    if (!showing_->presented) return countdownFor(showing_->ad->kind_);
    return float(std::max(0.0, showing_->endsAt - world_.time().unscaledTime));
}

bool PrimaryAdNetwork::closeShownAd() {
    if (!showing_ || !showing_->presented || !showing_->countdownDone) return false;
    Showing s = std::move(*showing_);
    showing_.reset();
    world_.system<ServicePanels>().close(s.panel);
    log(std::string(toString(s.ad->kind_)) + " closed (" + s.ad->unitId_ + ")");
    // The reward comes as the viewer leaves the ad, so a game that froze itself for the ad
    // resumes with the reward already given.
    if (s.ad->kind_ == FullScreenKind::Rewarded && s.onReward) {
        log("rewarded ad: reward earned");
        s.onReward(static_cast<RewardedAd&>(*s.ad).rewardItem());
    }
    s.ad->onAdFullScreenContentClosed.raise();
    if (pauseApplicationDuringAds) world_.applicationPause(false);
    return true;
}

bool PrimaryAdNetwork::clickShownAd() {
    if (!showing_ || !showing_->presented) return false;
    log(std::string(toString(showing_->ad->kind_)) + " clicked (" + showing_->ad->unitId_ + ")");
    std::shared_ptr<FullScreenAd> ad = showing_->ad;
    ad->onAdClicked.raise();
    return true;
}

void PrimaryAdNetwork::onUpdate() {
    calls_.runDue(world_.time());
    if (showing_ && showing_->presented) updateCountdown();
}

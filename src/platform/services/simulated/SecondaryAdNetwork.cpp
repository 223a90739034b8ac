#include "platform/services/simulated/SecondaryAdNetwork.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/ServicePanels.h"

#include <algorithm>
#include <cmath>

SecondaryAdNetwork::SecondaryAdNetwork(World& world) : world_(world) {}

void SecondaryAdNetwork::log(const std::string& text) const {
    Log::info(std::string(kName) + ": " + text);
}

void SecondaryAdNetwork::later(double seconds, std::function<void()> call) {
    calls_.after(world_.time(), seconds, std::move(call));
}

SecondaryAdNetwork::ListenerRef SecondaryAdNetwork::refTo(SecondaryAdListener* listener) {
    return listener ? ListenerRef{listener, listener->lifetime_} : ListenerRef{};
}

void SecondaryAdNetwork::initialize(const std::string& gameId, bool testMode, SecondaryAdListener* listener) {
    log("initialize (game " + gameId + (testMode ? ", test mode" : "") + ")");
    const ListenerRef ref = refTo(listener);
    if (initialized_ || initializing_) {
        log("already initialised");
        return;
    }
    initializing_ = true;
    later(initializeSeconds, [this, gameId, ref] {
        initializing_ = false;
        if (gameId.empty() || !supported_) {
            const std::string message =
                gameId.empty() ? "the game id is empty" : "not supported on this device";
            log("initialization failed: " + message);
            if (auto* l = ref.get())
                l->onInitializationFailed(gameId.empty() ? SecondaryInitializationError::InvalidArgument
                                                         : SecondaryInitializationError::InternalError,
                                          message);
            return;
        }
        initialized_ = true;
        gameId_ = gameId;
        log("initialization complete");
        if (auto* l = ref.get()) l->onInitializationComplete();
    });
}

void SecondaryAdNetwork::load(const std::string& placementId, SecondaryAdListener* listener) {
    log("load (" + placementId + ")");
    const ListenerRef ref = refTo(listener);
    if (!initialized_) {
        later(0.0, [this, placementId, ref] {
            log("failed to load (" + placementId + "): not initialised");
            if (auto* l = ref.get())
                l->onAdFailedToLoad(placementId, SecondaryLoadError::InitializeFailed, "not initialised");
        });
        return;
    }
    later(loadLatencySeconds(), [this, placementId, ref] {
        SecondaryLoadError error = SecondaryLoadError::Unknown;
        std::string message;
        if (placementId.empty()) {
            error = SecondaryLoadError::InvalidArgument;
            message = "the placement is empty";
        } else if (offline_) {
            error = SecondaryLoadError::Timeout;
            message = "no connection";
        } else if (fill_ == AdFill::NoFill) {
            error = SecondaryLoadError::NoFill;
            message = "no fill for " + placementId;
        }
        if (!message.empty()) {
            log("failed to load (" + placementId + "): " + message);
            if (auto* l = ref.get()) l->onAdFailedToLoad(placementId, error, message);
            return;
        }
        loaded_.insert(placementId);
        log("loaded (" + placementId + ")");
        if (auto* l = ref.get()) l->onAdLoaded(placementId);
    });
}

void SecondaryAdNetwork::show(const std::string& placementId, SecondaryAdListener* listener) {
    log("show (" + placementId + ")");
    const ListenerRef ref = refTo(listener);
    std::optional<std::pair<SecondaryShowError, std::string>> failure;
    if (!initialized_)
        failure.emplace(SecondaryShowError::NotInitialized, "not initialised");
    else if (showing_)
        failure.emplace(SecondaryShowError::AlreadyShowing, "an ad is already showing");
    else if (!isLoaded(placementId))
        failure.emplace(SecondaryShowError::NotReady, placementId + " is not loaded");
    if (failure) {
        later(0.0, [this, placementId, ref, failure = *failure] {
            log("show failed (" + placementId + "): " + failure.second);
            if (auto* l = ref.get()) l->onShowFailure(placementId, failure.first, failure.second);
        });
        return;
    }
    loaded_.erase(placementId); // a placement's ad plays once; the game loads the next one
    showing_ = Showing{placementId, ref};
    later(0.0, [this] { present(); });
}

void SecondaryAdNetwork::present() {
    if (!showing_ || showing_->presented) return;
    Showing& s = *showing_;
    s.presented = true;
    s.startedAt = world_.time().unscaledTime;
    ServicePanel panel;
    panel.kind = PanelKind::FullScreenAd;
    panel.owner = kName;
    panel.title = "Advertisement";
    panel.buttons = {{"Skip", false, [this] { skipShownAd(); }},
                     {"Close", false, [this] { closeShownAd(); }},
                     {"Learn more", true, [this] { clickShownAd(); }}};
    s.panel = world_.system<ServicePanels>().open(std::move(panel));
    updateCountdown();
    log("show started (" + s.placement + ")");
    const ListenerRef ref = s.listener;
    const std::string placement = s.placement;
    if (pauseApplicationDuringAds) world_.applicationPause(true);
    if (auto* l = ref.get()) l->onShowStart(placement);
}

void SecondaryAdNetwork::updateCountdown() {
    Showing& s = *showing_;
    if (s.closable) return;
    const double elapsed = world_.time().unscaledTime - s.startedAt;
    ServicePanels& panels = world_.system<ServicePanels>();
    if (!s.skippable && elapsed + 1e-6 >= skipAfterSeconds) {
        s.skippable = true;
        panels.setEnabled(s.panel, "Skip", true);
    }
    const double left = double(showSeconds) - elapsed;
    if (left <= 1e-6) {
        s.closable = true;
        panels.setEnabled(s.panel, "Skip", false);
        panels.setEnabled(s.panel, "Close", true);
        panels.setText(s.panel, "You can close the ad.");
        return;
    }
    const int seconds = int(std::ceil(left - 1e-6));
    if (seconds == s.secondsShown) return;
    s.secondsShown = seconds;
    panels.setText(s.panel, "Close in " + std::to_string(seconds) + " s");
}

bool SecondaryAdNetwork::skipShownAd() {
    if (!showing_ || !showing_->presented || !showing_->skippable || showing_->closable) return false;
    finish(ShowCompletionState::Skipped);
    return true;
}

bool SecondaryAdNetwork::closeShownAd() {
    if (!showing_ || !showing_->presented || !showing_->closable) return false;
    finish(ShowCompletionState::Completed);
    return true;
}

bool SecondaryAdNetwork::clickShownAd() {
    if (!showing_ || !showing_->presented) return false;
    log("show clicked (" + showing_->placement + ")");
    const ListenerRef ref = showing_->listener;
    const std::string placement = showing_->placement;
    if (auto* l = ref.get()) l->onShowClick(placement);
    return true;
}

void SecondaryAdNetwork::finish(ShowCompletionState state) {
    Showing s = std::move(*showing_);
    showing_.reset();
    world_.system<ServicePanels>().close(s.panel);
    log("show complete (" + s.placement + ", " +
        (state == ShowCompletionState::Skipped ? "skipped" : "completed") + ")");
    if (auto* l = s.listener.get()) l->onShowComplete(s.placement, state);
    if (pauseApplicationDuringAds) world_.applicationPause(false);
}

void SecondaryAdNetwork::onUpdate() {
    calls_.runDue(world_.time());
    if (showing_ && showing_->presented) updateCountdown();
}

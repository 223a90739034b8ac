// ShowInterAd.h — shows an interstitial behind a short loading-ad panel, so the advert does not
// cut straight into play. Registers itself as the scene's InterAd player: any component asks for
// an interstitial through InterAd::ShowInterAd() without holding a reference.
#pragma once
#include "ads/InterAd.h"

class ShowInterAd : public InterAdPlayer {
public:
    // Settings (from the scene)
    Ref<GameObject> loadingAdPanel; // overlay shown while the advert is being prepared
    Ref<GameObject> loadingAd;      // the overlay's display when the network is reachable
    Ref<GameObject> loading;        // its display when it is not
    float timeToShowAd = 2.0f;      // scaled seconds from the overlay to the interstitial

    void ShowAd();
    void playInterAd() override { ShowAd(); }

    FIELDS(ShowInterAd, loadingAdPanel, loadingAd, loading, timeToShowAd)
    BINDABLE(ShowInterAd, ShowAd)

protected:
    void start() override;
    void onDisable() override;

private:
    Routine Delay();
    int delaysRunning_ = 0; // routines between the overlay and the interstitial
};

// InterAd.h — the scene-local entry that shows an interstitial behind a short loading-ad panel.
// Does nothing while no player of that sequence has registered itself.
#pragma once
#include "platform/Component.h"

// The component that plays the loading-ad sequence registers itself as this.
class InterAdPlayer : public Component {
public:
    virtual void playInterAd() = 0;
};

class InterAd {
public:
    static Ref<InterAdPlayer> showInterAd;
    static void ShowInterAd();
};

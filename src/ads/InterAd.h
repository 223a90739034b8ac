// InterAd.h — the scene-local entry that shows an interstitial behind a short loading-ad panel:
// it goes to the player of that sequence registered on the running world
// (Registered<InterAdPlayer>), and does nothing while none has registered itself.
#pragma once
#include "platform/Component.h"

// The component that plays the loading-ad sequence registers itself as this.
class InterAdPlayer : public Component {
public:
    virtual void playInterAd() = 0;
};

class InterAd {
public:
    static void ShowInterAd();
};

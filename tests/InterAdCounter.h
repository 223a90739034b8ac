// InterAdCounter.h — stands in for the loading-ad sequence and counts the interstitials asked for.
#pragma once
#include "ads/InterAd.h"

class InterAdCounter : public InterAdPlayer {
public:
    int shown = 0;
    void playInterAd() override { ++shown; }
    FIELDS(InterAdCounter, shown)
};

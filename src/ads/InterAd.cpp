/*
 * Passes the static call on to whichever player the shared Ref holds at that moment.
 */
#include "ads/InterAd.h"

Ref<InterAdPlayer> InterAd::showInterAd;

void InterAd::ShowInterAd() {
    if (InterAdPlayer* player = showInterAd.get()) player->playInterAd();
}

#include "ads/InterAd.h"

#include "platform/Registered.h"

void InterAd::ShowInterAd() {
    if (InterAdPlayer* player = Registered<InterAdPlayer>::current()) player->playInterAd();
}

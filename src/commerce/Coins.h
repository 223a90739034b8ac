// Coins.h — the static entry to the money balance: spend and add money without a reference to
// the money manager. Without a registered manager every purchase is refused and credits ignored.
#pragma once
#include "platform/Ref.h"

class ManageCoins;

class Coins {
public:
    static Ref<ManageCoins> manageCoins; // the registered money manager

    static bool Purchase(float price);
    static void Addcoins(float coin);
};

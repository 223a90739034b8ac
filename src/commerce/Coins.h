// Coins.h — the static entry to the money balance: spend and add money without a reference to
// the money manager. Without a registered manager every purchase is refused and credits ignored.
#pragma once
#include "core/Money.h"
#include "platform/Ref.h"

class ManageCoins;

class Coins {
public:
    static Ref<ManageCoins> manageCoins; // the registered money manager

    // The float entry points convert the amount at once (see ManageCoins).
    static bool Purchase(float price);
    static void Addcoins(float coin);
    static bool spend(Money price);
    static void credit(Money amount);
};

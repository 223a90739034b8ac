// CoinsDesk.h — the world's way to the money balance: the money manager registered on it (a
// ManageCoins, when it wakes) spends and credits. Without a registered manager every purchase is
// refused and credits are ignored. Game code reaches it as world().system<CoinsDesk>(); the static
// Coins calls forward to the running world's desk.
#pragma once
#include "core/Money.h"
#include "platform/Ref.h"
#include "platform/WorldSystem.h"

class ManageCoins;

class CoinsDesk : public WorldSystem {
public:
    explicit CoinsDesk(World&) {}

    Ref<ManageCoins> manager; // the registered money manager

    bool spend(Money price);
    void credit(Money amount);
    // The same for a float amount (see ManageCoins).
    bool Purchase(float price);
    void Addcoins(float amount);
};

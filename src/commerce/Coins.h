// Coins.h — the static entry to the money balance: spend and add money without a reference to
// the world. Each call goes to the running world's CoinsDesk; without a running world or a
// registered money manager every purchase is refused and credits ignored.
#pragma once

class Coins {
public:
    static bool Purchase(float price);
    static void Addcoins(float coin);
};

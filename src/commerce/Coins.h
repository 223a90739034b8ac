// Coins.h — the static entry to the money balance: spend and add money without a reference to
// the world. Each call goes to the running world's CoinsDesk (through World::current(): the game's
// rules name these static calls); without a running world or a registered money manager every
// purchase is refused and credits ignored. Code with its world at hand uses
// world().system<CoinsDesk>().
#pragma once

class Coins {
public:
    static bool Purchase(float price);
    static void Addcoins(float coin);
};

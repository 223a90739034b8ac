#include "commerce/Coins.h"

#include "commerce/CoinsDesk.h"
#include "platform/World.h"

namespace {
CoinsDesk* desk() {
    World* world = World::current();
    return world ? &world->system<CoinsDesk>() : nullptr;
}
} // namespace

bool Coins::Purchase(float price) {
    CoinsDesk* d = desk();
    return d && d->Purchase(price);
}

void Coins::Addcoins(float coin) {
    if (CoinsDesk* d = desk()) d->Addcoins(coin);
}

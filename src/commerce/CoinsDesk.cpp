#include "commerce/CoinsDesk.h"

#include "commerce/ManageCoins.h"

bool CoinsDesk::spend(Money price) {
    ManageCoins* coins = manager.get();
    return coins && coins->spend(price);
}

void CoinsDesk::credit(Money amount) {
    if (ManageCoins* coins = manager.get()) coins->credit(amount);
}

bool CoinsDesk::Purchase(float price) {
    ManageCoins* coins = manager.get();
    return coins && coins->Purchase(price);
}

void CoinsDesk::Addcoins(float amount) {
    if (ManageCoins* coins = manager.get()) coins->Addcoins(amount);
}

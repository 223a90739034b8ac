#include "commerce/Coins.h"

#include "commerce/ManageCoins.h"

Ref<ManageCoins> Coins::manageCoins;

bool Coins::Purchase(float price) {
    ManageCoins* manager = manageCoins.get();
    return manager && manager->Purchase(price);
}

void Coins::Addcoins(float coin) {
    if (ManageCoins* manager = manageCoins.get()) manager->Addcoins(coin);
}

bool Coins::spend(Money price) {
    ManageCoins* manager = manageCoins.get();
    return manager && manager->spend(price);
}

void Coins::credit(Money amount) {
    if (ManageCoins* manager = manageCoins.get()) manager->credit(amount);
}

/*
 * Picks cash or card afresh at each activation, showing one object and hiding the other, and draws
 * a payment at or above the stored price.
 */
#include "store/PayCash.h"

#include "platform/GameObject.h"
#include "platform/World.h"

#include <cmath>

void PayCash::onEnable() {
    // The draw is 0 or 1, so both ways are equally likely.
    isCashPayment = world().randomRange(0, 2) != 0;
    if (GameObject* shown = card.get()) shown->setActive(!isCashPayment);
    if (GameObject* shown = cash.get()) shown->setActive(isCashPayment);
}

void PayCash::PriceToPay(float price) {
    totalPrice = price;
}

float PayCash::GetPayment() {
    if (!std::isfinite(totalPrice)) return 0.0f;
    const float amount = world().randomRange(totalPrice, totalPrice + 50.0f);
    return float(std::nearbyint(double(amount) * 100.0) / 100.0);
}

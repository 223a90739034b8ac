// PayCash.h — a small display of how a customer pays: shows a banknote or a card, chosen at
// random when it is activated, and offers a random cash amount for a price.
#pragma once
#include "platform/Component.h"

class PayCash : public Component {
public:
    Ref<GameObject> cash;       // the banknote
    Ref<GameObject> card;       // the card
    float totalPrice = 0.0f;    // the price to pay, dollars
    bool isCashPayment = false; // the banknote is shown

    void PriceToPay(float totalPrice);
    // A random amount from the price to the price + 50, rounded to the cent.
    float GetPayment();

    FIELDS(PayCash, cash, card, totalPrice, isCashPayment)
    BINDABLE(PayCash, PriceToPay, GetPayment)

protected:
    void onEnable() override;
};

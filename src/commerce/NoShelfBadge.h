// NoShelfBadge.h — on a row of the laptop shop: shows its badge ("No free shelf") while every
// shelf of the row's kind holds other goods, so a box that could not be put away is not bought
// without a word. Checked each time the row is shown.
#pragma once
#include "platform/Component.h"

class Product;

class NoShelfBadge : public Component {
public:
    Ref<Product> product;  // the row
    Ref<GameObject> badge; // shown while no shelf can take the row's goods

    // Whether some active shelf of the goods' type is empty or holds these goods.
    bool shelfFree() const;

    FIELDS(NoShelfBadge, product, badge)

protected:
    void onEnable() override;
};

#include "market/MarketRowPrice.h"

#include "commerce/Product.h"
#include "market/Market.h"
#include "platform/GameObject.h"
#include "platform/ui/Label.h"

void MarketRowPrice::lateUpdate() {
    const Product* row = gameObject().getComponent<Product>();
    Label* label = text.get();
    if (!row || !label) return;
    const int64_t market = Market::priceCents(row->itemID);
    if (row->itemID == shownGoods_ && market == shownMarket_) return;
    shownGoods_ = row->itemID;
    shownMarket_ = market;
    label->text = market > 0 ? Market::centsText(market) + "/item" : "-";
}

#include "market/MarketPriceReadout.h"

#include "market/Market.h"
#include "market/PriceJudgement.h"
#include "platform/GameObject.h"
#include "platform/ui/Label.h"
#include "stock/Shelf.h"
#include "stock/ShelfPrice.h"
#include "stock/UIManager.h"

void MarketPriceReadout::lateUpdate() {
    const UIManager* manager = panel.get();
    const GameObject* shown = manager ? manager->setPricePanel.get() : nullptr;
    if (!shown || !shown->activeInHierarchy()) return;
    const ShelfPrice* tag = manager->shelfPrice.get();
    const Shelf* shelf = tag ? tag->shelf.get() : nullptr;
    if (!shelf) return;
    const int32_t goods = shelf->itemInfo.ID;
    const int64_t market = Market::priceCents(goods);
    if (goods == shownGoods_ && manager->itemPrice == shownPrice_ && market == shownMarket_) return;
    shownGoods_ = goods;
    shownPrice_ = manager->itemPrice;
    shownMarket_ = market;
    Label* price = marketText.get();
    Label* standing = standingText.get();
    if (market <= 0) {
        if (price) price->text = "-";
        if (standing) standing->text.clear();
        return;
    }
    if (price) price->text = Market::centsText(market);
    const PriceJudgement::Standing judged = PriceJudgement::standing(
        float(double(manager->itemPrice) * 100.0 / double(market)), Market::limitOf(goods));
    if (standing) {
        standing->text = std::string(PriceJudgement::words(judged));
        standing->setColor(PriceJudgement::colour(judged));
    }
}

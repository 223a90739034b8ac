#include "commerce/NoShelfBadge.h"

#include "commerce/Product.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"
#include "stock/StoreAccess.h"

bool NoShelfBadge::shelfFree() const {
    const Product* row = product.get();
    // The row takes its box template when it first runs, which may be after it is first shown.
    const Collectable* box = !row             ? nullptr
                             : row->storeItem ? row->storeItem.get()
                                              : Items::GetCollectableByIndex(row->index);
    if (!box) return true;
    for (const Shelf* shelf : world().findAll<Shelf>(false))
        if (shelf->itemInfo.shelfType == box->itemInfo.shelfType &&
            ((shelf->IsEmpty() && shelf->itemsWithCustomers == 0) ||
             shelf->itemInfo.itemName == box->itemInfo.itemName))
            return true;
    return false;
}

void NoShelfBadge::onEnable() {
    if (GameObject* b = badge.get()) b->setActive(!shelfFree());
}

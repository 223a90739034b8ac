// Shelf.h — store furniture with a row of placement points holding one kind of goods at a time.
// The player uses it while carrying a fitting box and the goods fly out one by one; customers
// take them last placed first. Saves its goods, price and profit under its own key whenever they
// change (in the frame of the change, beside the money), when the game is paused or closed and
// when the shelf is deactivated, and rebuilds them from the box templates.
//
// Goods a customer took and has not paid for still count as the shelf's in its save: however the
// game ends, they are back on the shelf at the next start. Their places stay theirs until they are
// paid for or given back, so the shelf takes no other goods into them.
#pragma once
#include "core/IInteractabe.h"
#include "core/ItemInfo.h"
#include "stock/ShelfInfo.h"

#include <memory>
#include <utility>
#include <vector>

class Collectable;
class MeshRenderer;
class ShelfPrice;
class Texture2D;

class Shelf : public IInteractabe {
public:
    ItemInfo itemInfo;                     // shelfType from the scene; ID/name of the goods; selling price
    float itemProfit = 0.0f;               // profit percentage over the purchase price
    std::shared_ptr<Texture2D> itemSprite; // picture of the goods, for the price panel
    Ref<MeshRenderer> meshRenderer;
    Ref<GameObject> interactButton;               // on-screen use button (optional)
    Ref<ShelfPrice> shelfPrice;                   // the shelf's price tag
    std::vector<Ref<Transform>> positionsToPlace; // placement points, filled in order; count = capacity
    Ref<Transform> customerPosition;              // where a customer stands to take goods
    std::vector<Ref<Transform>> placedItems;      // goods on the shelf, in placing order
    std::vector<ShelfInfo> shelfInfoList;         // the records last read or written by the save
    std::string fileName;                         // the shelf's key in the preference store
    int32_t itemsWithCustomers = 0;               // taken by customers, not yet paid for or given back

    static constexpr float kPlaceInterval = 0.3f; // seconds between two items flying out

    int ItemCount() const { return int(placedItems.size()); }
    bool IsEmpty() const { return placedItems.empty(); }
    // Whether using this shelf with `box` would put goods on it: the box holds goods of the
    // shelf's type, the shelf holds none or the same goods, and it has room.
    bool Takes(const Collectable& box) const;
    // Why a carried box with goods in it finds no place here ("Holds T-Shirt Only", "For Audio
    // Goods", "Shelf Full"), or empty when the shelf takes it.
    std::string RefusalText(const Collectable& box) const;
    // Places left for the player's goods: those of goods with customers stay theirs.
    int freePlaces() const { return capacity() - ItemCount() - itemsWithCustomers; }
    int capacity() const { return int(positionsToPlace.size()); }
    // A carried box this shelf takes goods from.
    bool accepts(const Interactor& interactor) const;

    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;

    Routine PlaceOnShelf(Ref<Collectable> box, bool changePrice);
    // A customer takes the last placed item: (its object or null, whether another may be taken).
    std::pair<GameObject*, bool> PickItem();
    // Puts an item a customer took but did not keep back on the next free placement point.
    void ReturnItem(Transform& item);
    // Goods customers took from this shelf were paid for: they leave its save (in the frame of
    // the payment, so the sale and its money are one commit).
    void GoodsSold(int count);
    // Goods customers took from this shelf and did not pay for (their objects gone) come back
    // onto it, at its price. A shelf that is not running keeps them counted in its save.
    void GoodsReturned(int count);
    void PlaceOnShelfFromStotage(Collectable& collectedItem, int totalItems);
    void AppliactionDisabled();
    void SaveData(std::vector<ShelfInfo>& records);
    void LoadData();
    void SetNewPrice(float newPrice, float profitPer);

    FIELDS(Shelf, itemInfo, itemProfit, promptText, meshRenderer, interactButton, shelfPrice,
           positionsToPlace, customerPosition, placedItems, shelfInfoList, fileName, itemsWithCustomers)
    BINDABLE(Shelf, AppliactionDisabled, LoadData, SetNewPrice)

protected:
    void start() override;
    void onDisable() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

private:
    bool holdsNoGoods() const { return IsEmpty() && itemsWithCustomers == 0; }
    void hidePriceTag();
    void saveChange(); // the player changed the shelf: its save follows in this frame

    bool started_ = false;    // placedItems exists and the save was read: it may be written
    bool keepSaved_ = false;  // the save could not be applied (whole): kept until the shelf changes
    bool unreadable_ = false; // ... because it could not be read at all
    std::vector<ShelfInfo> keptRecords_; // saved goods no box template has: kept in the save
};

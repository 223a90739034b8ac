// Product.h — one row of the laptop shop: a kind of goods sold by the box, with a quantity, the
// row total and an add-to-cart button.
#pragma once
#include "core/Money.h"
#include "platform/Component.h"
#include "platform/WorldEvent.h"

#include <string>

class Collectable;
class Image;
class Label;

class Product : public Component {
public:
    static inline WorldEvent<void(Product& product, Money itemsPrice, int32_t itemCount)> addToCart;
    // Asked whether goods of an ID wait for a licence the store does not own, and which; with no
    // one to answer, every kind is open.
    static inline WorldEvent<bool(int32_t itemID)> isLocked;
    static inline WorldEvent<std::string(int32_t itemID)> lockedBy;

    int32_t index = 0;           // index of the row's box template in the store registry
    int32_t itemID = 0;          // the template's ID
    Ref<Label> nameText;         // the goods' name
    Ref<Label> unitPriceText;    // the box price
    Ref<Label> quantityText;     // the quantity
    Ref<Label> totalPriceText;   // the row total
    Ref<Image> itemImage;        // the goods' picture
    Ref<Collectable> storeItem;  // the box template
    Ref<Label> itemName;         // second name label (optional)
    Ref<Label> unitPrice;        // price of one item (optional)
    Ref<Label> description;      // the goods' description (optional)
    Ref<GameObject> lockedBadge; // shown over the row's buttons while its goods are locked (optional)
    Ref<Label> lockedText;       // on the badge: the licence they wait for
    Ref<GameObject> addButton;   // the add-to-cart button, hidden while locked
    float boxPrice = 5.0f;       // price of one box
    int32_t itemQuantity = 1;    // boxes to add
    float totalPrice = 0.0f;     // boxPrice x itemQuantity, as shown (rowTotal() counts)

    static constexpr int32_t kMaxQuantity = 999; // boxes one row may add at a time

    // Bound to the minus (-1) and plus (+1) buttons.
    void QuantityChanged(int value);
    void AddToCartButton();
    // boxPrice x itemQuantity to the cent; zero for a box price that is no amount.
    Money rowTotal() const;

    bool locked() const { return isLocked.raise(itemID); }

    FIELDS(Product, index, itemID, nameText, unitPriceText, quantityText, totalPriceText, itemImage,
           storeItem, itemName, unitPrice, description, lockedBadge, lockedText, addButton, boxPrice,
           itemQuantity, totalPrice)
    BINDABLE(Product, QuantityChanged, AddToCartButton)

protected:
    void start() override;
    void lateUpdate() override;

private:
    void showTotal();
    int lockShown_ = -1; // the lock last shown: -1 none yet
    Money total_;        // the row total as last shown
};

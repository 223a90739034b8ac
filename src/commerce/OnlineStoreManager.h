// OnlineStoreManager.h — the laptop on the checkout counter and its shop panel: rows of goods
// built from the store's box templates in two lists, a cart of box IDs with a running total, and
// Buy, which pays from the balance and hands the boxes to the deliveries.
#pragma once
#include "core/GlobalFlags.h"
#include "core/IInteractabe.h"
#include "core/Money.h"
#include "platform/WorldEvent.h"

#include <vector>

class Label;
class MeshRenderer;
class Product;

class OnlineStoreManager : public IInteractabe, public OnlineStoreManagerShared {
public:
    // Raised on a purchase with the box IDs bought; receivers copy the list during the call.
    static inline WorldEvent<void(std::vector<int32_t>& products)> itemsToDeliver;
    static constexpr const char* kFirstListTag = "Weapon";

    Ref<MeshRenderer> meshRenderer;
    Ref<Product> onlineProductWeapon;      // row template for templates tagged "Weapon"
    Ref<Product> onlineProductAmmo;        // row template for all others
    Ref<Transform> contentTransformWeapon; // parent of the first list's rows
    Ref<Transform> contentTransformAmmo;   // parent of the second list's rows
    Ref<GameObject> storePanel;            // the shop panel
    Ref<Label> totalPriceText;             // the cart total
    float totalPrice = 0.0f;               // the cart total, as shown (the Money below counts)
    std::vector<int32_t> productID;        // the cart: one box ID per box, in the order added
    int32_t itemsCount = 0;                // boxes in the cart
    int32_t adCounter = 0;                 // closings of the panel, modulo 2

    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;

    static constexpr int32_t kMaxCartBoxes = 10000;
    // Refused (logged) for a negative count or price, or a cart beyond kMaxCartBoxes or
    // ManageCoins::kMostCoins; the float form converts at once.
    void AddToCart(Product& product, Money price, int32_t itemCount);
    void AddToCart(Product& product, float price, int32_t itemCount);
    void Buy();
    void ClearCart();
    void Close();
    void LoadOnlineProducts();

    FIELDS(OnlineStoreManager, promptText, meshRenderer, onlineProductWeapon, onlineProductAmmo,
           contentTransformWeapon, contentTransformAmmo, storePanel, totalPriceText, totalPrice, productID,
           itemsCount, adCounter)
    BINDABLE(OnlineStoreManager, Buy, ClearCart, Close)

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;

private:
    void emptyCart();
    static int32_t goodsIn(const std::vector<int32_t>& boxes);
    Money cart_; // the cart total
    EventToken addToCartToken_ = 0;
};

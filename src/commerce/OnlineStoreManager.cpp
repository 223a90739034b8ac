#include "commerce/OnlineStoreManager.h"

#include "ads/InterAd.h"
#include "commerce/CoinsDesk.h"
#include "commerce/ManageCoins.h"
#include "commerce/Product.h"
#include "core/DayLedger.h"
#include "core/Instruction.h"
#include "core/Interactor.h"
#include "core/MoneyText.h"
#include "core/Notification.h"
#include "core/PromptTextUI.h"
#include "core/SoundController.h"
#include "core/TutorialArrow.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Label.h"
#include "stock/Collectable.h"
#include "stock/StoreAccess.h"

#include <algorithm>
#include <limits>
#include <string>

void OnlineStoreManager::onEnable() {
    addToCartToken_ = Product::addToCart.subscribe(
        [this](Product& product, Money price, int32_t count) { AddToCart(product, price, count); });
}

void OnlineStoreManager::onDisable() {
    Product::addToCart.unsubscribe(addToCartToken_);
}

void OnlineStoreManager::start() {
    productID.clear();
    LoadOnlineProducts();
}

void OnlineStoreManager::LoadOnlineProducts() {
    const int count = Items::GetItemCount();
    for (int i = 0; i < count; ++i) {
        const Collectable* boxTemplate = Items::GetCollectableByIndex(i);
        if (!boxTemplate) continue;
        const bool firstList = boxTemplate->gameObject().compareTag(kFirstListTag);
        Product* rowTemplate = (firstList ? onlineProductWeapon : onlineProductAmmo).get();
        Transform* content = (firstList ? contentTransformWeapon : contentTransformAmmo).get();
        if (!rowTemplate) continue;
        GameObject& row = world().instantiate(rowTemplate->gameObject(), content);
        // Named by its goods, like their box ("T-Shirt Box" sells in the row "T-Shirt Row"), so
        // every row has a path of its own.
        row.setName(boxTemplate->itemInfo.itemName + " Row");
        if (Product* product = row.getComponent<Product>()) product->index = i;
        row.setActive(true);
    }
}

void OnlineStoreManager::AddToCart(Product& product, float price, int32_t itemCount) {
    if (const auto amount = Money::fromDollars(price)) {
        AddToCart(product, *amount, itemCount);
        return;
    }
    Log::error("Laptop shop: refused " + std::to_string(itemCount) + " boxes for " + std::to_string(price));
}

void OnlineStoreManager::AddToCart(Product& product, Money price, int32_t itemCount) {
    // A row cannot pay the cart back (negative) or grow it past what a purchase can hold.
    if (itemCount < 0 || price < Money() || price > ManageCoins::kMostCoins ||
        cart_ + price > ManageCoins::kMostCoins || int64_t(itemsCount) + itemCount > kMaxCartBoxes) {
        Log::error("Laptop shop: refused " + std::to_string(itemCount) + " boxes for " + price.text());
        return;
    }
    for (int32_t i = 0; i < itemCount; ++i)
        productID.push_back(product.itemID);
    cart_ += price;
    totalPrice = cart_.dollarsFloat();
    itemsCount += itemCount;
    if (Label* label = totalPriceText.get()) label->text = MoneyText::wholeDollars(cart_);
    SoundController::play(&SoundController::onlineStoreAddToCart);
}

void OnlineStoreManager::emptyCart() {
    productID.clear();
    cart_ = Money();
    totalPrice = 0.0f;
    itemsCount = 0;
    if (Label* label = totalPriceText.get()) label->text = MoneyText::wholeDollars(0.0f);
}

void OnlineStoreManager::Buy() {
    if (productID.empty()) return;
    if (!world().system<CoinsDesk>().spend(cart_)) {
        Notification::ShowNotification("Not Enough Money");
        return;
    }
    DayLedger::recordSpending(cart_);
    DayLedger::recordPurchase(goodsIn(productID));
    itemsToDeliver.raise(productID);
    emptyCart();
    if (GameObject* panel = storePanel.get()) panel->setActive(false);
    SoundController::play(&SoundController::onlineStoreBuy);
    isOnline = false;
    if (TutorialArrow* arrows = TutorialArrow::instance.get()) arrows->TaskComp(2);
}

// The goods the boxes hold as delivered: a box of an ID no template has holds none yet.
int32_t OnlineStoreManager::goodsIn(const std::vector<int32_t>& boxes) {
    int64_t goods = 0;
    for (int32_t id : boxes)
        if (const Collectable* boxTemplate = Items::GetCollectable(id))
            goods += boxTemplate->RemainingItems();
    return int32_t(std::min<int64_t>(goods, std::numeric_limits<int32_t>::max()));
}

void OnlineStoreManager::ClearCart() {
    if (productID.empty()) return;
    emptyCart();
    SoundController::play(&SoundController::onlineStoreClear);
}

// The counter goes 0, 1, 0, so every second closing asks for an advert. Closing keeps the cart,
// and Buy hides the panel without counting as a closing.
void OnlineStoreManager::Close() {
    adCounter = (adCounter + 1) % 2;
    if (adCounter == 0) InterAd::ShowInterAd();
    SoundController::play(&SoundController::onlineStoreClear);
    isOnline = false;
    if (GameObject* panel = storePanel.get()) panel->setActive(false);
}

void OnlineStoreManager::Interact(Interactor& who) {
    if (who.isPicked) return;
    isOnline = true;
    if (GameObject* panel = storePanel.get()) panel->setActive(true);
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->HideText();
    Instruction::ShowInst("Buy Items For Store Using Laptop.");
    SoundController::play(&SoundController::onlineStoreOpen);
    if (TutorialArrow* arrows = TutorialArrow::instance.get()) {
        arrows->TaskComp(0);
        arrows->ShowNextTask(1);
    }
}

void OnlineStoreManager::SetFocus(Interactor& who) {
    if (who.isPicked) return;
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->ShowText(promptText);
}

// Hides the prompt without testing isPicked, since it may have been shown before that flag was
// set.
void OnlineStoreManager::RemoveFocus(Interactor& who) {
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->HideText();
}

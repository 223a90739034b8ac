#include "commerce/Product.h"

#include "core/Notification.h"

#include "core/MoneyText.h"
#include "core/SoundController.h"
#include "core/TutorialArrow.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "stock/Collectable.h"
#include "stock/StoreAccess.h"

namespace {
// Labels that are not assigned are skipped, which lets a row leave out the optional ones.
void setText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.get()) l->text = text;
}
} // namespace

void Product::start() {
    Collectable* boxTemplate = Items::GetCollectableByIndex(index);
    storeItem = boxTemplate;
    if (!boxTemplate) return;
    itemID = boxTemplate->itemInfo.ID;
    setText(nameText, boxTemplate->itemInfo.itemName);
    const Money itemPrice = Money::fromDollars(boxTemplate->itemInfo.price).value_or(Money());
    total_ = itemPrice * int64_t(boxTemplate->insideObjects.size());
    boxPrice = total_.dollarsFloat();
    setText(unitPriceText, MoneyText::decimalDollars(total_));
    totalPrice = boxPrice;
    setText(totalPriceText, MoneyText::decimalDollars(total_));
    if (Image* image = itemImage.get()) image->sprite = boxTemplate->itemSprite.get();
    setText(itemName, boxTemplate->itemInfo.itemName);
    setText(unitPrice, MoneyText::decimalDollars(boxTemplate->itemInfo.price));
    setText(description, boxTemplate->itemInfo.description);
}

// Zero is allowed, so from 0 a step of -1 is refused, as is +1 from 999. A refused step makes no
// sound.
void Product::QuantityChanged(int value) {
    // Only steps the buttons can make, and never below none or beyond a box count to pay for.
    const int64_t wanted = int64_t(itemQuantity) + value;
    if (wanted < 0 || wanted > kMaxQuantity) return;
    SoundController::play(&SoundController::onlineStorePlusMinus);
    itemQuantity += value;
    setText(quantityText, std::to_string(itemQuantity));
    showTotal();
}

Money Product::rowTotal() const {
    return Money::fromDollars(boxPrice).value_or(Money()) * itemQuantity;
}

void Product::showTotal() {
    total_ = rowTotal();
    totalPrice = total_.dollarsFloat();
    setText(totalPriceText, MoneyText::decimalDollars(total_));
}

void Product::AddToCartButton() {
    if (!storeItem.get()) return; // a row that never showed its goods sells nothing
    if (locked()) {
        Notification::ShowNotification("Buy The " + lockedBy.raise(itemID) + " Licence First");
        return;
    }
    addToCart.raise(*this, total_, itemQuantity);
    const Label* name = nameText.get();
    world().system<Analytics>().record(std::to_string(itemQuantity) + "_" +
                                       (name ? name->text : std::string()) + "_AddedToCart");
    if (TutorialArrow* arrows = TutorialArrow::instance.get()) {
        arrows->TaskComp(1);
        arrows->ShowNextTask(2);
    }
}

void Product::lateUpdate() {
    const int lock = locked() ? 1 : 0;
    if (lock == lockShown_) return;
    lockShown_ = lock;
    if (GameObject* badge = lockedBadge.get()) badge->setActive(lock == 1);
    if (GameObject* button = addButton.get()) button->setActive(lock == 0);
    if (Label* text = lockedText.get())
        text->text = lock ? "Locked: " + lockedBy.raise(itemID) + " Licence" : "";
}

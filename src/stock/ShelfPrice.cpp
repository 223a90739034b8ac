#include "stock/ShelfPrice.h"

#include "core/Instruction.h"
#include "core/Interactor.h"
#include "core/MoneyText.h"
#include "core/PromptTextUI.h"
#include "platform/GameObject.h"
#include "platform/ui/Label.h"
#include "stock/Shelf.h"
#include "stock/StoreAccess.h"

void ShelfPrice::ShowPrice(Shelf& owner, const std::string& name, float price, float profitPer) {
    shelf = owner;
    itemName = name;
    itemPrice = price;
    if (Label* label = priceText.get()) label->text = MoneyText::wholeDollars(price);
    gameObject().setActive(true);
    itemProfit = profitPer;
}

void ShelfPrice::SetPrice(float newPrice, float profitPer) {
    itemPrice = newPrice;
    // Through the shelf, so the new price is saved in this frame: a price lost to a kill would
    // sell the goods at their old price after a restart.
    if (Shelf* s = shelf.get()) s->SetNewPrice(newPrice, profitPer);
    itemProfit = profitPer;
    if (Label* label = priceText.get()) label->text = MoneyText::wholeDollars(itemPrice);
    isChangingPrice = false;
    if (Interactor* who = interactor.get())
        if (GameObject* controls = who->playerController.get()) controls->setActive(true);
    Instruction::ShowInst(Store::GetStoreStatus() ? "Go To Check Counter And Hold Counter."
                                                  : "Go Outside And Open Store.");
}

void ShelfPrice::SetFocus(Interactor& who) {
    if (who.collectedItem || isChangingPrice) return;
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->ShowText(promptText);
}

void ShelfPrice::RemoveFocus(Interactor& who) {
    if (who.collectedItem) return;
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->HideText();
}

void ShelfPrice::Interact(Interactor& who) {
    if (who.collectedItem) return;
    const Shelf* s = shelf.get();
    changePrice.raise(*this, itemName, s ? s->itemSprite : nullptr, itemPrice, itemProfit);
    // Keeps SetFocus() from showing the prompt again while the panel is open.
    isChangingPrice = true;
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->HideText();
    interactor = who;
    if (GameObject* controls = who.playerController.get()) controls->setActive(false);
}

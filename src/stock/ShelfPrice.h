// ShelfPrice.h — a shelf's price tag, showing the selling price in whole dollars. Using it with
// empty hands raises `changePrice`, which opens the price panel, and hides the player's controls
// until the panel sets the new price.
#pragma once
#include "core/IInteractabe.h"
#include "platform/WorldEvent.h"

#include <memory>

class Label;
class MeshRenderer;
class Shelf;
class Texture2D;

class ShelfPrice : public IInteractabe {
public:
    using ChangePrice = WorldEvent<void(ShelfPrice& shelfPrice, const std::string& itemName,
                                        std::shared_ptr<Texture2D> itemSprite, float price, float profit)>;
    static inline ChangePrice changePrice; // raised when a tag is used

    Ref<Label> priceText; // the price written on the tag
    Ref<MeshRenderer> meshRenderer;
    Ref<Shelf> shelf;             // the shelf of this tag (set by ShowPrice)
    std::string itemName;         // name of the goods shown
    float itemPrice = 0.0f;       // selling price shown
    float itemProfit = 0.0f;      // profit percentage
    bool isChangingPrice = false; // the price panel is open for this tag
    Ref<Interactor> interactor;   // who opened the panel

    void ShowPrice(Shelf& shelf, const std::string& name, float price, float profitPer);
    void SetPrice(float newPrice, float profitPer);

    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;

    FIELDS(ShelfPrice, promptText, priceText, meshRenderer, shelf, itemName, itemPrice, itemProfit,
           isChangingPrice, interactor)
    BINDABLE(ShelfPrice, SetPrice)
};

// UIManager.h — the price panel: shows the purchase cost, the selling price and the profit
// percentage of the tag being edited, and writes them back to the tag on confirm.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

#include <memory>

class Image;
class Label;
class ShelfPrice;
class Slider;
class Texture2D;

class UIManager : public Component {
public:
    Ref<GameObject> setPricePanel; // the panel
    Ref<Label> costText;           // purchase cost of one item
    Ref<Label> priceText;          // resulting selling price
    Ref<Slider> profitSlider;      // profit percentage; range from the scene
    Ref<Label> profitText;         // the percentage
    Ref<Image> itemImage;          // picture of the goods
    Ref<Label> itemName;           // name of the goods
    Ref<ShelfPrice> shelfPrice;    // the tag being edited
    float origPrice = 0.0f;        // purchase cost of one item, from price and profit
    float itemPrice = 0.0f;        // selling price being edited

    void ChangePrice(ShelfPrice& shelfPrice, const std::string& itemName,
                     std::shared_ptr<Texture2D> itemSprite, float price, float profit);
    // Bound to the slider (with 0) and its step buttons (with the step).
    void OnSliderValueChanged(float value);
    // Bound to the confirm button.
    void SetPrice();

    static float CalculateOriginalPrice(float price, float profitPercentage);
    float CalculateNewPrice(float profitPercentage) const;

    FIELDS(UIManager, setPricePanel, costText, priceText, profitSlider, profitText, itemImage, itemName,
           shelfPrice, origPrice, itemPrice)
    BINDABLE(UIManager, OnSliderValueChanged, SetPrice)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    float sliderValue() const;
    void showPercentage();
    EventToken changePriceToken_ = 0;
};

/*
 * Turns the profit slider into a selling price for one tag at a time. A tag's event fills the
 * panel through ChangePrice(), which works the purchase cost back out of price and profit; slider
 * moves then recompute the price from that cost, and SetPrice() hands the result to the tag and
 * closes the panel. origPrice stays fixed during an edit, so repeated moves add no rounding drift.
 */
#include "stock/UIManager.h"

#include "core/MoneyText.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "stock/ShelfPrice.h"

void UIManager::onEnable() {
    changePriceToken_ = ShelfPrice::changePrice.subscribe(
        [this](ShelfPrice& tag, const std::string& name, std::shared_ptr<Texture2D> sprite, float price,
               float profit) { ChangePrice(tag, name, std::move(sprite), price, profit); });
}

void UIManager::onDisable() {
    ShelfPrice::changePrice.unsubscribe(changePriceToken_);
}

// Inverts CalculateNewPrice(): 12 at 20 percent gives 1200 / 120 = 10, and 50 percent on that
// gives 15. The percentage must not be -100, which makes the divisor zero.
float UIManager::CalculateOriginalPrice(float price, float profitPercentage) {
    return price * 100.0f / (profitPercentage + 100.0f);
}

float UIManager::CalculateNewPrice(float profitPercentage) const {
    return origPrice + origPrice * profitPercentage / 100.0f;
}

float UIManager::sliderValue() const {
    const Slider* slider = profitSlider.get();
    return slider ? slider->value : 0.0f;
}

void UIManager::showPercentage() {
    if (Label* label = profitText.get()) label->text = MoneyText::decimal(sliderValue()) + " %";
}

void UIManager::ChangePrice(ShelfPrice& tag, const std::string& name, std::shared_ptr<Texture2D> sprite,
                            float price, float profit) {
    shelfPrice = tag;
    if (Label* label = itemName.get()) label->text = name;
    if (Image* image = itemImage.get()) image->sprite = sprite.get();
    origPrice = CalculateOriginalPrice(price, profit);
    if (Label* label = costText.get()) label->text = MoneyText::decimalDollars(origPrice);
    itemPrice = price;
    if (Label* label = priceText.get()) label->text = MoneyText::wholeDollars(price);
    // Set without notifying, or OnSliderValueChanged() would recompute itemPrice.
    if (Slider* slider = profitSlider.get()) slider->setValueWithoutNotify(profit);
    showPercentage();
    if (GameObject* panel = setPricePanel.get()) panel->setActive(true);
}

void UIManager::OnSliderValueChanged(float value) {
    Slider* slider = profitSlider.get();
    // A step of 5 moves the slider from 20 to 25, turning a cost of 10 into 12.50; 0 means the
    // slider has already moved. Setting it silently avoids a second call.
    if (value != 0.0f && slider) slider->setValueWithoutNotify(slider->value + value);
    itemPrice = CalculateNewPrice(sliderValue());
    if (Label* label = priceText.get()) label->text = MoneyText::wholeDollars(itemPrice);
    showPercentage();
}

void UIManager::SetPrice() {
    if (ShelfPrice* tag = shelfPrice.get()) tag->SetPrice(itemPrice, sliderValue());
    if (GameObject* panel = setPricePanel.get()) panel->setActive(false);
}

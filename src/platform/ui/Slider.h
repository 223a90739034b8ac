// Slider.h — a value between a minimum and a maximum, set by dragging along the slider's
// rectangle; optionally whole numbers only. Moves its fill and handle rectangles to match and
// tells its change handlers whenever the value changes.
#pragma once
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiEvent.h"

class Slider : public UiBehaviour, public IPointerDownHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // Settings (from the scene)
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false; // the value is rounded to an integer
    bool interactable = true;
    Ref<RectTransform> fillRect;   // stretched from the start to the value
    Ref<RectTransform> handleRect; // placed at the value
    UiEvent<float> onValueChanged; // the new value

    // State: read freely; write through setValue so it is clamped and the handlers hear of it
    float value = 0.0f;

    Slider() = default;
    Slider(const Slider& other); // keeps scene bindings, drops handlers added in code (see Button)

    // Clamps to [minValue, maxValue] (rounded with wholeNumbers) and raises onValueChanged when
    // the value changed.
    void setValue(float newValue);
    void setValueWithoutNotify(float newValue);
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(math::lerp(minValue, maxValue, t)); }

    bool isRaycastTarget() const override { return true; }
    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    bool dragsAtOnce() const override { return true; }
    void prepare(const UiNode& node) override;

    FIELDS(Slider, direction, minValue, maxValue, wholeNumbers, interactable, fillRect, handleRect,
           onValueChanged, value)

private:
    float clampValue(float v) const;
    void setFromPointer(const PointerEvent& event);
    void placeVisuals();
};

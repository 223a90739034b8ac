/*
 * Keeps a number within its range and shows it through the anchors of the fill and the handle. A
 * press or a drag becomes a fraction along the track and ends in setValue, the one path that
 * notifies. setValueWithoutNotify and prepare clamp and place in silence, prepare on each walk
 * because the value can be written directly.
 */
#include "platform/ui/Slider.h"

#include "platform/GameObject.h"

#include <algorithm>
#include <cmath>

// The fields are listed by hand, so a new field must be added here too or copies start with its
// default.
Slider::Slider(const Slider& other)
    : UiBehaviour(other), IPointerDownHandler(other), IDragHandler(other), direction(other.direction),
      minValue(other.minValue), maxValue(other.maxValue), wholeNumbers(other.wholeNumbers),
      interactable(other.interactable), fillRect(other.fillRect), handleRect(other.handleRect),
      value(other.value) {
    onValueChanged.bindings = other.onValueChanged.bindings;
}

float Slider::clampValue(float v) const {
    // Sorting the bounds lets a scene give them in reverse; std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp, so it becomes the lower bound, as does either infinity.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (!wholeNumbers) return v;
    // Rounding must not step past a fractional bound: the whole numbers inside the range.
    const float wholeLo = std::ceil(lo), wholeHi = std::floor(hi);
    // In the range 0.5..3.5 the whole numbers are 1..3, so 3.5 rounds to 4 and comes back to 3.
    // The range 0.2..0.8 holds none and yields 0.2.
    return wholeLo > wholeHi ? lo : std::clamp(std::round(v), wholeLo, wholeHi);
}

void Slider::setValue(float newValue) {
    const float v = clampValue(newValue);
    // A drag that stays on the same value raises no event. Past this test, value and visuals are
    // updated first, so handlers find the slider in its new state.
    if (v == value) return;
    value = v;
    placeVisuals();
    onValueChanged.invoke(value);
}

void Slider::setValueWithoutNotify(float newValue) {
    value = clampValue(newValue);
    placeVisuals();
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : math::clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::setFromPointer(const PointerEvent& event) {
    if (!interactable || !event.interactable) return;
    const RectTransform* track = gameObject().getComponent<RectTransform>();
    if (!track) return;
    const UiRect r = track->rect();
    const Vec2 local = track->screenToLocal(event.position);
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const int axis = horizontal ? 0 : 1;
    if (r.size[axis] <= 0.0f) return;
    // On a track from -100 with length 200, a pointer at 50 gives 0.75, or 0.25 when the direction
    // is reversed.
    float t = math::clamp01((local[axis] - r.min[axis]) / r.size[axis]);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
    setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEvent& event) {
    setFromPointer(event);
}
void Slider::onDrag(const PointerEvent& event) {
    setFromPointer(event);
}

void Slider::placeVisuals() {
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        // Just the anchors along the slider's axis change. A reversed slider at 0.25 fills 0.75..1
        // and has its handle at 0.75.
        fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed ? 1.0f - t : t;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

// A value written directly (or a changed range) is brought back into range without notifying.
void Slider::prepare(const UiNode&) {
    value = clampValue(value);
    placeVisuals();
}

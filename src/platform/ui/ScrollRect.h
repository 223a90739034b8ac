// ScrollRect.h — a scrolling view: its content rectangle moves inside the viewport when dragged
// or scrolled with the wheel, kept within its ends, gliding on after a flick. Positions read and
// set as normalised values: horizontal 0 = left end, 1 = right end; vertical 0 = bottom, 1 = top.
// Put a RectMask on the viewport to clip the content.
#pragma once
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"

class ScrollRect : public UiBehaviour, public IDragHandler, public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Clamped = 1 };

    // Settings (from the scene)
    Ref<RectTransform> content;  // what scrolls; a child of the viewport
    Ref<RectTransform> viewport; // the visible window; none = this object's rectangle
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f; // share of the glide speed left after one second
    float scrollSensitivity = 40.0f; // canvas units per wheel step

    // State
    Vec2 velocity{0.0f}; // glide speed, canvas units per second

    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float value) { setNormalizedAxis(0, value); }
    void setVerticalNormalizedPosition(float value) { setNormalizedAxis(1, value); }
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 value) {
        setNormalizedAxis(0, value.x);
        setNormalizedAxis(1, value.y);
    }
    // Moves the content by an offset in the viewport's space (canvas units), as a drag would.
    void scrollBy(Vec2 offset);

    bool isRaycastTarget() const override { return true; }
    void onBeginDrag(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onEndDrag(const PointerEvent& event) override;
    void onScroll(const PointerEvent& event, float steps) override;
    void prepare(const UiNode& node) override;

    FIELDS(ScrollRect, content, viewport, horizontal, vertical, movementType, inertia, decelerationRate,
           scrollSensitivity, velocity)

protected:
    void update() override;

private:
    const RectTransform* view() const;
    // Content's and viewport's rectangles in the viewport's space.
    bool bounds(UiRect& viewRect, UiRect& contentRect) const;
    void setNormalizedAxis(int axis, float value);
    void moveContent(Vec2 viewOffset);
    void clampContent();

    bool dragging_ = false;
    int64_t lastDragFrame_ = 0;
};

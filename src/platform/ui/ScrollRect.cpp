/*
 * Scrolls by changing the content's anchoredPosition, after measuring content and viewport afresh
 * in the viewport's space. Drags, the wheel and the glide pass through scrollBy, which drops the
 * axes that are switched off, moves the content and then clamps it. A drag also measures a speed;
 * after release, update lets that speed decay and feeds it back into scrollBy until it fades or
 * clampContent meets an end.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

const RectTransform* ScrollRect::view() const {
    if (const RectTransform* v = viewport.get()) return v;
    return gameObject().getComponent<RectTransform>();
}

// The content's corners go by way of the screen into the viewport's space, so its scale and
// rotation count; a rotated content is measured by its bounding box. Returns false, leaving both
// rectangles unset, when there is no content or no view.
bool ScrollRect::bounds(UiRect& viewRect, UiRect& contentRect) const {
    const RectTransform* v = view();
    const RectTransform* c = content.get();
    if (!v || !c) return false;
    viewRect = v->rect();
    const Affine2 screenToView = v->localToScreen().inverse();
    Vec2 lo(1e30f), hi(-1e30f);
    for (const Vec2& corner : c->screenCorners()) {
        const Vec2 p = screenToView.apply(corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    contentRect = {lo, hi - lo};
    return true;
}

Vec2 ScrollRect::normalizedPosition() const {
    UiRect viewRect, contentRect;
    if (!bounds(viewRect, contentRect)) return Vec2(0.0f, 1.0f);
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        // The length that does not fit in the view. With the view at y 0..200 and the content at y
        // -300..200, 300 is hidden and the result is (0 + 300) / 300 = 1, the top.
        const float hidden = contentRect.size[axis] - viewRect.size[axis];
        // Content that fits reads as resting at its start: the left end, the top.
        if (hidden <= 0.001f)
            out[axis] = axis == 0 ? 0.0f : 1.0f;
        else
            out[axis] = (viewRect.min[axis] - contentRect.min[axis]) / hidden;
    }
    return out;
}

// The inverse of normalizedPosition. It moves the content directly, so it works on an axis that
// dragging may not scroll, and it leaves a running glide alone.
void ScrollRect::setNormalizedAxis(int axis, float value) {
    UiRect viewRect, contentRect;
    if (!bounds(viewRect, contentRect)) return;
    const float hidden = contentRect.size[axis] - viewRect.size[axis];
    float wantedMin;
    if (hidden <= 0.0f)
        wantedMin = axis == 0 ? viewRect.min.x : viewRect.max().y - contentRect.size.y;
    else
        wantedMin = viewRect.min[axis] - math::clamp01(value) * hidden;
    Vec2 offset(0.0f);
    offset[axis] = wantedMin - contentRect.min[axis];
    moveContent(offset);
}

// The offset is in the viewport's space; the content's anchored position lives in its parent's.
void ScrollRect::moveContent(Vec2 viewOffset) {
    RectTransform* c = content.get();
    const RectTransform* v = view();
    if (!c || !v) return;
    // An offset has a direction and a length but no place, hence applyVector and not apply. If the
    // content's parent is the viewport itself, the two conversions cancel out.
    const Vec2 screenOffset = v->localToScreen().applyVector(viewOffset);
    const RectTransform* parent = nullptr;
    if (Transform* p = c->transform().parent()) parent = p->gameObject().getComponent<RectTransform>();
    const Affine2 parentToScreen = parent ? parent->localToScreen() : v->localToScreen();
    c->anchoredPosition += parentToScreen.inverse().applyVector(screenOffset);
}

void ScrollRect::clampContent() {
    if (movementType != MovementType::Clamped) return;
    UiRect viewRect, contentRect;
    if (!bounds(viewRect, contentRect)) return;
    Vec2 offset(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        // The content's lower edge may lie between view minimum - hidden and view minimum. For a
        // view at 0..200 and content 500 high that is -300..0; a lower edge at 20 gets an offset
        // of -20.
        const float hidden = contentRect.size[axis] - viewRect.size[axis];
        float wantedMin;
        if (hidden <= 0.0f)
            wantedMin = axis == 0 ? viewRect.min.x : viewRect.max().y - contentRect.size.y;
        else
            wantedMin = std::clamp(contentRect.min[axis], viewRect.min[axis] - hidden, viewRect.min[axis]);
        offset[axis] = wantedMin - contentRect.min[axis];
        // The tolerance keeps mere rounding error from stopping a glide.
        if (std::abs(offset[axis]) > 1e-4f) velocity[axis] = 0.0f; // hit an end: the glide stops
    }
    if (std::abs(offset.x) > 1e-4f || std::abs(offset.y) > 1e-4f) moveContent(offset);
}

void ScrollRect::scrollBy(Vec2 offset) {
    if (!horizontal) offset.x = 0.0f;
    if (!vertical) offset.y = 0.0f;
    moveContent(offset);
    clampContent();
}

void ScrollRect::onBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity = Vec2(0.0f);
}

void ScrollRect::onDrag(const PointerEvent& event) {
    const RectTransform* v = view();
    if (!v) return;
    const Vec2 offset = v->localToScreen().inverse().applyVector(event.delta);
    scrollBy(offset);
    const float dt = world().time().unscaledDeltaTime;
    // Must follow scrollBy, whose clamping may zero the velocity. A steady 10 units per 0.02 s is
    // 500 units per second, and the average climbs towards it from rest: 250, then 375.
    if (dt > 0.0f) velocity = (velocity + offset / dt) * 0.5f; // smoothed over the last frames
    lastDragFrame_ = event.frame;
}

void ScrollRect::onEndDrag(const PointerEvent& event) {
    dragging_ = false;
    // With the last movement in frame 100, a release in frame 102 still glides and one in frame
    // 103 does not.
    if (event.frame - lastDragFrame_ > 2) velocity = Vec2(0.0f); // held still before letting go: no glide
}

void ScrollRect::onScroll(const PointerEvent&, float steps) {
    // Wheel up shows what is above (content moves down); a horizontal-only view scrolls sideways.
    const Vec2 offset =
        vertical ? Vec2(0.0f, -steps * scrollSensitivity) : Vec2(steps * scrollSensitivity, 0.0f);
    // The wheel cancels a glide, which would otherwise carry on from the new place.
    velocity = Vec2(0.0f);
    scrollBy(offset);
}

void ScrollRect::update() {
    if (dragging_ || !inertia || (velocity.x == 0.0f && velocity.y == 0.0f)) return;
    const float dt = world().time().unscaledDeltaTime;
    // Raising the rate to the power of dt makes the decay independent of the frame rate: at 0.135,
    // a speed of 1000 is 135 after one second, in however many steps.
    velocity *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    // The decay alone only approaches zero, so a slow remainder is cut off.
    if (glm::length(velocity) < 1.0f) velocity = Vec2(0.0f);
    scrollBy(velocity * dt);
}

void ScrollRect::prepare(const UiNode&) {
    if (!dragging_) clampContent(); // the content may have grown or shrunk
}

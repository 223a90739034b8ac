/*
 * Moves the view and a separate counter, scrollValue, towards targetValue by the same step each
 * frame. The counter alone decides when to turn round or stop, so the sequence also finishes
 * without a view.
 */
#include "uifx/AutoScroll.h"

#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/ScrollRect.h"

#include <algorithm>

namespace {
float moveTowards(float current, float target, float maxStep) {
    // Returning the target itself avoids overshoot and makes the exact comparison in update
    // reliable.
    if (std::abs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}
} // namespace

void AutoScroll::start() {
    const bool vertical = scrollDirection == ScrollDirection::Vertical;
    if (ScrollRect* view = scrollRect.get()) view->setNormalizedPosition(Vec2(vertical ? 1.0f : 0.0f));
    scrollValue = vertical ? 1.0f : 0.0f;
    targetValue = vertical ? 0.0f : 1.0f;
}

void AutoScroll::update() {
    // At the default speed of 0.5 each leg takes 2 s, so the round trip takes about 4 s.
    const float step = scrollSpeed * world().time().deltaTime;
    scrollValue = moveTowards(scrollValue, targetValue, step);
    const bool vertical = scrollDirection == ScrollDirection::Vertical;
    if (ScrollRect* view = scrollRect.get()) {
        if (vertical)
            view->setVerticalNormalizedPosition(
                moveTowards(view->verticalNormalizedPosition(), targetValue, step));
        else
            view->setHorizontalNormalizedPosition(
                moveTowards(view->horizontalNormalizedPosition(), targetValue, step));
    }
    if (scrollValue != targetValue) return;
    // Back at the start, on the way back: done for this component's life.
    const float home = vertical ? 1.0f : 0.0f;
    if (targetValue == home && !scrollingDown) {
        setEnabled(false);
        return;
    }
    // For a vertical view, the first arrival at 0 sets the target to 1 and clears scrollingDown;
    // the second arrival, at 1, then meets the stop condition above.
    targetValue = scrollingDown ? home : 1.0f - home;
    scrollingDown = !scrollingDown;
}

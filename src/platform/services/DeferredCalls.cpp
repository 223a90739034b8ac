/*
 * Holds callbacks until both a due time and a frame number are reached, then runs them in due
 * order. A call queued during frame 10 waits for frame 11, and one queued between frames may run
 * in the coming frame.
 */
#include "platform/services/DeferredCalls.h"

#include "platform/Time.h"

#include <algorithm>

void DeferredCalls::after(const Time& time, double delaySeconds, std::function<void()> call) {
    calls_.push_back({time.unscaledTime + std::max(0.0, delaySeconds),
                      inFrame_ ? time.frameCount + 1 : time.frameCount, ++lastOrder_, std::move(call)});
}

void DeferredCalls::runDue(const Time& time) {
    if (calls_.empty()) return;
    // During a frame, frameCount is the number of frames before it.
    auto isDue = [&](const Call& c) {
        return c.due <= time.unscaledTime + 1e-9 && c.notBeforeFrame <= time.frameCount;
    };
    due_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < calls_.size(); ++i) {
        if (isDue(calls_[i]))
            due_.push_back(std::move(calls_[i]));
        else if (kept++ != i)
            calls_[kept - 1] = std::move(calls_[i]);
    }
    if (due_.empty()) return;
    calls_.erase(calls_.begin() + std::ptrdiff_t(kept), calls_.end());
    std::sort(due_.begin(), due_.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // The batch moves to a local vector, so a callback may queue calls or even re-enter runDue
    // without disturbing this loop.
    std::vector<Call> running;
    running.swap(due_);
    for (Call& c : running)
        c.run();
}

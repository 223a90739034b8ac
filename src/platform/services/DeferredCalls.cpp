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
    for (Call& c : calls_)
        if (isDue(c)) due_.push_back(std::move(c));
    if (due_.empty()) return;
    std::erase_if(calls_, [](const Call& c) { return !c.run; });
    std::sort(due_.begin(), due_.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    std::vector<Call> running;
    running.swap(due_);
    for (Call& c : running)
        c.run();
}

// DeferredCalls.h — work a service answers later on the main thread: after a delay of unscaled
// (real) seconds and never before the next frame, the way an outside client's callbacks arrive.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct Time;

class DeferredCalls {
public:
    // Runs `call` once `delaySeconds` of unscaled time have passed, at the earliest on the next frame.
    void after(const Time& time, double delaySeconds, std::function<void()> call);
    // Runs every due call in order of due time (then of scheduling). Calls scheduled meanwhile
    // wait for a later frame.
    void runDue(const Time& time);
    // The owner calls these from its onInput and onEndOfFrame hooks, so a call made during a frame
    // waits for the next one while a call made between frames may run in the coming one.
    void beginFrame() { inFrame_ = true; }
    void endFrame() { inFrame_ = false; }
    bool empty() const { return calls_.empty(); }
    size_t pending() const { return calls_.size(); }
    void clear() { calls_.clear(); }

private:
    struct Call {
        double due;
        int64_t notBeforeFrame;
        uint64_t order;
        std::function<void()> run;
    };
    std::vector<Call> calls_;
    std::vector<Call> due_;
    uint64_t lastOrder_ = 0;
    bool inFrame_ = false;
};

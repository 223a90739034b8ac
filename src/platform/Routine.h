// Routine.h — timed routines on C++20 coroutines.
//
//   Routine Door::swing() {
//       co_await wait(1.0f);           // scaled seconds (never resumes while timeScale is 0)
//       co_await waitRealtime(0.5f);   // real seconds
//       co_await nextFrame();
//       co_await endOfFrame();         // after rendering
//       co_await until([&] { return open; });
//       co_await otherRoutine();       // runs another routine to its end first
//   }
//   startRoutine(swing());
//
// The world's scheduler resumes each routine at its moment; routines belong to the component that
// started them and never resume once it is destroyed or its object deactivated.
#pragma once
#include "platform/Object.h"

#include "platform/Toolchain.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class RoutineScheduler;
class Component;

struct RoutineHandle {
    uint64_t id = 0; // 0 = none
    explicit operator bool() const { return id != 0; }
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Scaled, Realtime, NextFrame, EndOfFrame, Until };
    Kind kind = Kind::None;
    double untilTime = 0.0; // scaled or real seconds, by kind
    int64_t afterFrame = 0; // resume no earlier than the frame after this one
    std::function<bool()> condition;
};

// Shared by every coroutine of one routine stack (a routine and those it awaits).
struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    std::coroutine_handle<> leaf; // innermost suspended coroutine, the one to resume
    RoutineWait wait;
    bool finished = false;
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineTask> task;
        std::coroutine_handle<> continuation; // the routine awaiting this one

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct FinalAwaiter {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    promise_type& p = h.promise();
                    if (p.continuation) {
                        if (p.task) p.task->leaf = p.continuation;
                        return p.continuation;
                    }
                    if (p.task) p.task->finished = true;
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return FinalAwaiter{};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return bool(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // co_await on a routine runs it inside the awaiting one until it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        promise_type& child = handle_.promise();
        child.task = awaiting.promise().task;
        child.continuation = awaiting;
        if (child.task) child.task->leaf = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// ---- What a routine can wait for -----------------------------------------------------------------
struct RoutineAwaiter {
    RoutineWait::Kind kind;
    double seconds = 0.0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

inline RoutineAwaiter wait(float seconds) {
    return {RoutineWait::Kind::Scaled, seconds, {}};
}
inline RoutineAwaiter waitRealtime(float seconds) {
    return {RoutineWait::Kind::Realtime, seconds, {}};
}
inline RoutineAwaiter nextFrame() {
    return {RoutineWait::Kind::NextFrame, 0.0, {}};
}
inline RoutineAwaiter endOfFrame() {
    return {RoutineWait::Kind::EndOfFrame, 0.0, {}};
}
inline RoutineAwaiter until(std::function<bool()> condition) {
    return {RoutineWait::Kind::Until, 0.0, std::move(condition)};
}

// ---- The scheduler (owned by the world) ------------------------------------------------------------
struct Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAllOf(const Component& owner);
    bool isRunning(RoutineHandle handle) const;
    size_t runningCount() const;
    size_t runningCountOf(const Component& owner) const; // started on `owner` and not over

    // Resumes every routine whose wait is over (not end-of-frame waits).
    void resumeDue();
    // Resumes routines waiting for the end of the frame.
    void resumeEndOfFrame();

    const Time& time() const { return time_; }

private:
    struct Entry {
        uint64_t id;
        ObjectHandle owner;
        Routine::Handle root;
        std::shared_ptr<RoutineTask> task;
        bool stopped;
    };
    void resumeEntry(size_t index);
    bool ownerLive(const Entry& e) const;
    void collect();

    const Time& time_;
    std::vector<Entry> entries_;
    uint64_t lastId_ = 0;
    int resuming_ = 0;
};

// Event.h — a multicast callback. A static member of a raising class holds one per world through
// WorldEvent.h.
// Subscribing returns a token; raising with no subscribers does nothing; a subscriber may
// unsubscribe itself or others while the event is being raised (they are not called afterwards),
// and one subscribed during a raise is first called by the next raise. A returning signature
// yields the last subscriber's result (a value-initialised result when there is none).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

using EventToken = uint64_t; // 0 is never issued

template <class Signature> class Event;

template <class R, class... Args> class Event<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;

    EventToken subscribe(Handler handler) {
        const EventToken token = ++lastToken_;
        slots_.push_back({token, std::move(handler)});
        return token;
    }

    // Removes the subscription of `token`; unknown or zero tokens are ignored. Resets the token.
    void unsubscribe(EventToken& token) {
        if (token == 0) return;
        for (Slot& slot : slots_)
            if (slot.token == token) {
                slot.token = 0;
                slot.handler = nullptr;
                removed_ = true;
            }
        token = 0;
        if (raising_ == 0) compact();
    }

    bool hasSubscribers() const {
        for (const Slot& slot : slots_)
            if (slot.token != 0) return true;
        return false;
    }
    size_t subscriberCount() const {
        size_t n = 0;
        for (const Slot& slot : slots_)
            n += slot.token != 0;
        return n;
    }

    R raise(Args... args) {
        ++raising_;
        const size_t count = slots_.size();
        if constexpr (std::is_void_v<R>) {
            for (size_t i = 0; i < count; ++i)
                if (slots_[i].token != 0) {
                    Handler handler = slots_[i].handler; // the slot may be cleared during the call
                    handler(args...);
                }
            finishRaise();
        } else {
            R result{};
            for (size_t i = 0; i < count; ++i)
                if (slots_[i].token != 0) {
                    Handler handler = slots_[i].handler;
                    result = handler(args...);
                }
            finishRaise();
            return result;
        }
    }

    void clear() {
        for (Slot& slot : slots_) {
            slot.token = 0;
            slot.handler = nullptr;
        }
        removed_ = true;
        if (raising_ == 0) compact();
    }

private:
    struct Slot {
        EventToken token;
        Handler handler;
    };

    void finishRaise() {
        if (--raising_ == 0) compact();
    }
    void compact() {
        if (!removed_) return;
        std::erase_if(slots_, [](const Slot& s) { return s.token == 0; });
        removed_ = false;
    }

    std::vector<Slot> slots_;
    EventToken lastToken_ = 0;
    int raising_ = 0;
    bool removed_ = false;
};

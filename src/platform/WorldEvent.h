// WorldEvent.h — an event named on the raising class (StoreStatus::changeStoreStatus) whose
// subscribers belong to one world. The static member holds no subscribers itself: each world has
// its own Event of it (in a world system, made on first use), and the member forwards to the
// running world's (World::current()), so a world never calls the components of another, nor
// those of a world already gone. Outside any world it has no subscribers: subscribing there
// returns 0 and raising does nothing.
#pragma once
#include "platform/Event.h"
#include "platform/World.h"
#include "platform/WorldSystem.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// A world's events of the WorldEvent members, by the member's number.
class WorldEvents : public WorldSystem {
public:
    explicit WorldEvents(World&) {}

    // The number of a new WorldEvent member, the same in every world.
    static size_t nextSlot();

    template <class E> E& at(size_t slot) {
        if (slot >= events_.size()) events_.resize(slot + 1);
        if (!events_[slot]) events_[slot] = std::make_unique<Holder<E>>();
        return static_cast<Holder<E>&>(*events_[slot]).event;
    }
    template <class E> E* find(size_t slot) const {
        return slot < events_.size() && events_[slot] ? &static_cast<Holder<E>&>(*events_[slot]).event
                                                      : nullptr;
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class E> struct Holder : HolderBase { E event; };
    std::vector<std::unique_ptr<HolderBase>> events_;
};

template <class Signature> class WorldEvent;

template <class R, class... Args> class WorldEvent<R(Args...)> {
public:
    using Local = Event<R(Args...)>;
    using Handler = typename Local::Handler;

    WorldEvent() : slot_(WorldEvents::nextSlot()) {}
    WorldEvent(const WorldEvent&) = delete;
    WorldEvent& operator=(const WorldEvent&) = delete;

    // This event in `world`.
    Local& in(World& world) const { return world.system<WorldEvents>().template at<Local>(slot_); }

    EventToken subscribe(Handler handler) {
        World* world = World::current();
        return world ? in(*world).subscribe(std::move(handler)) : 0;
    }
    void unsubscribe(EventToken& token) {
        if (Local* event = running()) event->unsubscribe(token);
        token = 0;
    }
    bool hasSubscribers() const {
        const Local* event = running();
        return event && event->hasSubscribers();
    }
    size_t subscriberCount() const {
        const Local* event = running();
        return event ? event->subscriberCount() : 0;
    }
    R raise(Args... args) {
        if (Local* event = running()) return event->raise(args...);
        return R();
    }
    void clear() {
        if (Local* event = running()) event->clear();
    }

private:
    Local* running() const {
        const World* world = World::current();
        const WorldEvents* events = world ? world->findSystem<WorldEvents>() : nullptr;
        return events ? events->template find<Local>(slot_) : nullptr;
    }

    size_t slot_;
};

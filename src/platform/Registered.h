// Registered.h — the one object of a kind that a world's game code registers for the rest to reach
// (the notice panel, the prompt panel): a world system holding a reference to it, so that each
// world has its own and a destroyed object reads as none. Reached as
// world.system<Registered<T>>().object, or by a static entry point through World::current().
#pragma once
#include "platform/Ref.h"
#include "platform/World.h"
#include "platform/WorldSystem.h"

template <class T> class Registered : public WorldSystem {
public:
    explicit Registered(World&) {}

    Ref<T> object;

    // The object registered on the running world; null without a running world or a registration.
    static T* current() {
        const World* world = World::current();
        const Registered* registered = world ? world->findSystem<Registered>() : nullptr;
        return registered ? registered->object.get() : nullptr;
    }
};

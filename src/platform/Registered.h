// Registered.h — the one object of a kind that a world's game code registers for the rest to reach
// (the notice panel, the prompt panel): a world system holding a reference to it, so that each
// world has its own and a destroyed object reads as none. Reached as
// world.system<Registered<T>>().object, or by a static entry point through World::current():
// RegisteredRef<T> is such an entry point, for a static reference the game's rules name
// (SoundController::instance).
#pragma once
#include "platform/Ref.h"
#include "platform/World.h"
#include "platform/WorldSystem.h"

#include <cstddef>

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

// A static member that reads and writes like a Ref<T> but holds nothing itself: it stands for the
// running world's Registered<T>. Set from the object (`instance = *this`), it registers on the
// object's own world; read, it answers the running world's object or none.
template <class T> class RegisteredRef {
public:
    T* get() const { return Registered<T>::current(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    RegisteredRef& operator=(T& object) {
        object.world().template system<Registered<T>>().object = object;
        return *this;
    }
    RegisteredRef& operator=(std::nullptr_t) {
        World* world = World::current();
        if (Registered<T>* registered = world ? world->findSystem<Registered<T>>() : nullptr)
            registered->object = nullptr;
        return *this;
    }

    friend bool operator==(const RegisteredRef& a, const T* b) { return a.get() == b; }
};

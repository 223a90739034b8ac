// Object.h — the base of everything in a scene (game objects and components) and the generational
// handles that let a Ref tell a live target from a destroyed one.
#pragma once
#include <cstddef>
#include <cstdint>

// Index into the handle table plus the generation the slot had when the handle was made.
// Generation 0 is never issued, so a default handle is "none".
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    bool operator==(const ObjectHandle&) const = default;
};

class Object {
public:
    Object();
    // A copy is a new object with a handle of its own (cloning copies state, never identity).
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectHandle handle() const { return handle_; }
    // The object behind a handle, or null once it has been destroyed.
    static Object* resolve(ObjectHandle handle);
    // Number of live objects, for leak checks in tests.
    static size_t liveCount();

private:
    ObjectHandle handle_;
};

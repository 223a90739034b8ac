/*
 * Gives every constructed Object a slot in one process-wide table and turns handles back into
 * pointers. Construction takes a slot, and destruction frees it with a raised generation, so a
 * handle kept from before stops resolving even after its slot is reused.
 */
#include "platform/Object.h"

#include <vector>

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// Slot 0 is reserved so that index 0 never names a live object.
struct HandleTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
HandleTable& table() {
    static HandleTable t;
    return t;
}

ObjectHandle allocate(Object* object) {
    HandleTable& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = uint32_t(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = object;
    ++t.live;
    return {index, t.slots[index].generation};
}

void release(ObjectHandle handle) {
    HandleTable& t = table();
    Slot& slot = t.slots[handle.index];
    slot.object = nullptr;
    // A handle {3, 1} stops matching once slot 3 moves on to generation 2. Wraparound skips 0,
    // because a default handle carries that generation.
    if (++slot.generation == 0) slot.generation = 1;
    t.freeList.push_back(handle.index);
    --t.live;
}
} // namespace

Object::Object() : handle_(allocate(this)) {}

Object::Object(const Object&) : handle_(allocate(this)) {}

Object::~Object() {
    release(handle_);
}

Object* Object::resolve(ObjectHandle handle) {
    const HandleTable& t = table();
    if (handle.index == 0 || handle.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

size_t Object::liveCount() {
    return table().live;
}

// RegistrySlot.h — a component's place in a renderer list. A copy (a cloned component) starts
// outside every list, so cloning never makes two components claim one slot.
#pragma once

struct RegistrySlot {
    int index = -1;
    RegistrySlot() = default;
    RegistrySlot(const RegistrySlot&) {}
    RegistrySlot& operator=(const RegistrySlot&) { return *this; }
};

// Ref.h — a weak reference to a game object or component that reads as none once its target is
// destroyed, so nothing ever dangles.
#pragma once
#include "platform/Object.h"

#include <cstddef>
#include <type_traits>

template <class T> class Ref {
public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : ObjectHandle{}) {}
    Ref(T& target) : handle_(static_cast<const Object&>(target).handle()) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*>) Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(Object::resolve(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() { handle_ = {}; }

    ObjectHandle handle() const { return handle_; }
    // Used by cloning to point a copied reference at the copy of its target.
    void setHandle(ObjectHandle handle) { handle_ = handle; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    ObjectHandle handle_;
};

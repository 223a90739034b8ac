// GameObject.h — a named thing in a scene: a transform, components, a layer, a tag and an
// activation switch. Created and destroyed through its World.
#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class World;

class GameObject final : public Object {
public:
    ~GameObject() override;

    World& world() const { return *world_; }
    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    // Sets the layer of this object and every descendant.
    void setLayerRecursively(int layer);

    // activeSelf is this object's own switch; activeInHierarchy also needs every ancestor active
    // (and never holds for a prototype, which lives outside the running scene).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isPrototype() const { return prototype_; }
    int scene() const { return scene_; }
    // Path of names from the root object, joined by "/".
    std::string path() const;

    // Components
    template <class T, class... Args> T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        if constexpr (requires { typename T::FieldsOwner; })
            if constexpr (std::is_same_v<typename T::FieldsOwner, T>)
                ref.phaseRun_ = &T::template runHooksOfKind<std::vector<PhaseSlot>>;
        attach(std::move(component));
        return ref;
    }
    template <class T> T* getComponent() const {
        for (const auto& c : components_)
            if (!c->destroying_ && is<T>(*c)) return as<T>(c.get());
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroying_ && is<T>(*c)) out.push_back(as<T>(c.get()));
        return out;
    }
    // This object first, then descendants depth first; inactive ones only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        forEachInTree(includeInactive, [&](GameObject& o) {
            if (!found) found = o.getComponent<T>();
        });
        return found;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        forEachInTree(includeInactive, [&](GameObject& o) {
            for (T* t : o.getComponents<T>())
                out.push_back(t);
        });
        return out;
    }
    template <class T> T* getComponentInParent() {
        for (Transform* t = transform_; t; t = t->parent())
            if (T* found = t->gameObject().getComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* findComponent(std::string_view typeName) const;

    template <class F> void forEachInTree(bool includeInactive, F&& f) {
        if (!includeInactive && !activeInHierarchy_) return;
        f(*this);
        for (Transform* child : transform_->children())
            child->gameObject().forEachInTree(includeInactive, f);
    }

private:
    friend class World;
    friend class Component;
    friend class Transform;
    GameObject(World& world, std::string name);

    void attach(std::unique_ptr<Component> component);
    // Whether a component of this object is a T, asked of its kind once per world.
    template <class T> bool is(const Component& c) const {
        return isKind(c, typeQuerySlot<T>(), &componentIsA<T>);
    }
    bool isKind(const Component& c, size_t querySlot, ComponentTypeTest test) const;
    template <class T> static T* as(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    void refreshActive(bool parentActive);

    World* world_;
    Transform* transform_ = nullptr; // also components_[0]
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool prototype_ = false;
    bool destroying_ = false;
    bool dontDestroyOnLoad_ = false;
    int scene_ = 0;
    size_t objectIndex_ = 0;          // slot in the world's object list
    mutable uint32_t sceneOrder_ = 0; // place in scene order, as last numbered by the world
    bool detachedInBatch_ = false;    // leaves the root list with a batch of roots
};

#include "platform/GameObject.h"

#include "platform/World.h"

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->owner_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
    world_->registerComponent(*transform_);
}

GameObject::~GameObject() {
    for (const auto& c : components_)
        world_->unregisterComponent(*c);
    // Components go before the transform they may still read in their destructors.
    while (components_.size() > 1)
        components_.pop_back();
    components_.clear();
}

// A layer outside 0 to 31 is ignored silently, and an unchanged one does not count as a scene
// edit.
void GameObject::setLayer(int layer) {
    if (layer < 0 || layer >= 32 || layer == layer_) return;
    layer_ = layer;
    ++world_->sceneEdits_;
}

void GameObject::setLayerRecursively(int layer) {
    forEachInTree(true, [layer](GameObject& o) { o.setLayer(layer); });
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (destroying_) return;
    const Transform* parent = transform_->parent();
    // A root has no parent to ask, so the world decides whether it runs. Under an inactive parent
    // only the switch changes, and no tree walk happens.
    const bool parentActive = parent ? parent->gameObject().activeInHierarchy() : world_->rootRuns(*this);
    const bool now = active && parentActive;
    if (now == activeInHierarchy_) return;
    if (now)
        world_->activateTree(*this);
    else
        world_->deactivateTree(*this);
}

std::string GameObject::path() const {
    std::string out = name_;
    for (const Transform* t = transform_->parent(); t; t = t->parent())
        out = t->gameObject().name() + "/" + out;
    return out;
}

Component* GameObject::findComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (!c->destroying_ && typeName == c->typeName()) return c.get();
    // As the typed lookups do, a base type's name finds a component of a type extending it.
    for (const auto& c : components_)
        if (!c->destroying_ && c->isA(typeName)) return c.get();
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    world_->registerComponent(c);
    world_->componentAttached(c);
}

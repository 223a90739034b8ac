#include "platform/Transform.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <glm/gtc/matrix_transform.hpp>

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

void Transform::setPosition(Vec3 position) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(position) : position);
}

Quat Transform::rotation() const {
    // Called for its side effect: it rebuilds worldRotation_ when the cache is dirty.
    localToWorldMatrix();
    return worldRotation_;
}

void Transform::setRotation(Quat rotation) {
    setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * rotation) : rotation);
}

// Multiplies scales axis by axis and ignores rotation, so under a rotated, unevenly scaled parent
// it only approximates the true world scale. Parent (2,1,1) with local (3,1,1) gives (6,1,1).
Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPositionAndRotation(Vec3 position, Quat rotation) {
    setRotation(rotation);
    setPosition(position);
}

void Transform::setLocalPosition(Vec3 position) {
    localPosition_ = position;
    poseChanged();
}

void Transform::setLocalRotation(Quat rotation) {
    localRotation_ = glm::normalize(rotation);
    poseChanged();
}

void Transform::setLocalScale(Vec3 scale) {
    localScale_ = scale;
    poseChanged();
}

void Transform::lookAt(Vec3 worldPoint, Vec3 up) {
    const Vec3 direction = worldPoint - position();
    if (glm::length(direction) > 1e-6f) setRotation(math::lookRotation(direction, up));
}

const Mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        seen();
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        if (parent_) {
            world_ = parent_->localToWorldMatrix() * local;
            worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        worldDirty_ = false;
    }
    return world_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(world, 1.0f));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->isChildOf(*this))) {
        Log::error("Cannot make '" + gameObject().name() + "' a child of its own descendant '" +
                   parent->gameObject().name() + "'");
        return;
    }
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();

    GameObject& self = gameObject();
    World& world = self.world();
    detachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        parent->seen();
    } else {
        world.rootOrder_.push_back(&self);
    }
    world.hierarchyEdited();

    if (worldPositionStays) {
        if (parent) {
            localPosition_ = parent->inverseTransformPoint(worldPosition);
            localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * worldRotation);
            const Vec3 parentScale = parent->lossyScale();
            localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                               parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                               parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    poseChanged();

    const bool prototype = parent ? parent->gameObject().isPrototype() : false;
    const int scene = parent ? parent->gameObject().scene() : world.activeScene();
    self.forEachInTree(true, [&](GameObject& o) {
        o.prototype_ = prototype;
        o.scene_ = scene;
    });
    const bool parentActive = parent ? parent->gameObject().activeInHierarchy() : world.rootRuns(self);
    const bool now = self.activeSelf() && parentActive && !self.destroying_;
    if (now != self.activeInHierarchy()) {
        if (now)
            world.activateTree(self);
        else
            world.deactivateTree(self);
    }
}

void Transform::detachFromParent() {
    if (parent_)
        std::erase(parent_->children_, this);
    else if (!gameObject().detachedInBatch_)
        std::erase(gameObject().world().rootOrder_, &gameObject());
    parent_ = nullptr;
    gameObject().world().hierarchyEdited();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::child(int index) const {
    return index >= 0 && index < int(children_.size()) ? children_[size_t(index)] : nullptr;
}

// Takes the first child with a matching name at each level and never backtracks: for "A/B" with
// two children named A, just the first is searched for B. An empty path returns this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : current->children_)
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::siblingIndex() const {
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i] == this) return int(i);
        return 0;
    }
    const auto& roots = gameObject().world().rootOrder_;
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i] == &gameObject()) return int(i);
    return 0;
}

void Transform::setSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        std::erase(list, item);
        const size_t at = index < 0 || size_t(index) > list.size() ? list.size() : size_t(index);
        list.insert(list.begin() + std::ptrdiff_t(at), item);
    };
    if (parent_)
        move(parent_->children_, this);
    else
        move(gameObject().world().rootOrder_, &gameObject());
    gameObject().world().hierarchyEdited();
}

void Transform::poseChanged() {
    ++gameObject().world().sceneEdits_; // once for the tree: readers only compare it
    markMoved();
}

void Transform::markMoved() {
    if (unseenMove_) return;
    worldDirty_ = true;
    ++poseVersion_;
    for (Transform* c : children_)
        c->markMoved();
    unseenMove_ = true;
}

void Transform::seen() const {
    // A tree marked unseen is unseen all the way down, so the marks above stop at the first clear one.
    for (const Transform* t = this; t && t->unseenMove_; t = t->parent_)
        t->unseenMove_ = false;
}

// Transform.h — position, rotation and scale of a game object, and its place in the hierarchy.
// Rotations are quaternions; Euler angles use the convention of Math.h.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

#include <string_view>
#include <vector>

class Transform final : public Component {
public:
    // World pose
    Vec3 position() const;
    void setPosition(Vec3 position);
    Quat rotation() const;
    void setRotation(Quat rotation);
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(math::fromEuler(degrees)); }
    Vec3 lossyScale() const;
    void setPositionAndRotation(Vec3 position, Quat rotation);

    // Pose relative to the parent
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 position);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat rotation);
    Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(math::fromEuler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale);

    // Directions of the object's axes in world space
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    void setForward(Vec3 direction) { setRotation(math::lookRotation(direction)); }
    void lookAt(Vec3 worldPoint, Vec3 up = Vec3(0, 1, 0));
    void translate(Vec3 worldOffset) { setPosition(position() + worldOffset); }
    void rotate(Vec3 localEulerDegrees) {
        setLocalRotation(localRotation_ * math::fromEuler(localEulerDegrees));
    }

    // Conversions between this object's space and world space
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

    // Hierarchy
    Transform* parent() const { return parent_; }
    // Reparents; with worldPositionStays the world pose is kept, else the local pose is.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return int(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Descendant by "Child/Grandchild" path of names; null when there is none.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(-1); }
    void setAsFirstSibling() { setSiblingIndex(0); }

    // Bumped whenever the world pose of this transform changes (own or an ancestor's change);
    // physics compares it to follow moved objects.
    uint64_t poseVersion() const {
        if (unseenMove_) seen();
        return poseVersion_;
    }

    FIELDS(Transform)

private:
    friend class GameObject;
    friend class World;
    void poseChanged();
    void markMoved(); // this transform and its tree: the world pose is stale and its version moves on
    // Someone looked at this transform's version or world pose (or it got a new child): a next
    // move must be marked again here and above.
    void seen() const;
    void detachFromParent();

    Vec3 localPosition_{0.0f};
    Quat localRotation_ = math::identity();
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // Cached world pose, rebuilt on demand after a change
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_ = math::identity();
    mutable bool worldDirty_ = true;
    uint64_t poseVersion_ = 1;
    // Marked moved with its whole tree, and nothing in the tree looked at since: marking it
    // again would change nothing anyone can see, so a second move in a row stops here.
    mutable bool unseenMove_ = false;
};

/*
 * Once a frame, Animation lifts each enabled animator's body child above its rest position while
 * the walk flag is set, then lets the object's other components set hand and gaze goals. Flags and
 * goals are plain stored state that game code writes at will; the pose reads only the walk flag.
 * Disabling empties a slot in the shared list instead of erasing it, so indexes hold while
 * callbacks enable or disable animators.
 */
#include "platform/anim/Animator.h"

#include "platform/GameObject.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

void Animator::setBool(std::string_view name, bool value) {
    for (AnimatorFlag& flag : flags)
        if (flag.name == name) {
            flag.value = value;
            return;
        }
    flags.push_back({std::string(name), value});
}

bool Animator::getBool(std::string_view name) const {
    for (const AnimatorFlag& flag : flags)
        if (flag.name == name) return flag.value;
    return false;
}

void Animator::setIKPosition(AvatarIKGoal goal, Vec3 position) {
    goal_(goal).position = position;
}
void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    goal_(goal).positionWeight = math::clamp01(weight);
}
void Animator::setIKRotation(AvatarIKGoal goal, Quat rotation) {
    goal_(goal).rotation = glm::normalize(rotation);
}
void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    goal_(goal).rotationWeight = math::clamp01(weight);
}
void Animator::setLookAtPosition(Vec3 position) {
    lookAt_ = position;
}
void Animator::setLookAtWeight(float weight) {
    lookAtWeight_ = math::clamp01(weight);
}

void Animator::onEnable() {
    world().system<Animation>().animators_.push_back(this);
}

void Animator::onDisable() {
    Animation* animation = world().findSystem<Animation>();
    if (!animation) return;
    for (Animator*& a : animation->animators_)
        if (a == this) {
            a = nullptr;
            animation->holes_ = true;
        }
}

void Animator::advance(float deltaTime) {
    if (bodyName.empty() || bobHeight == 0.0f) return;
    Transform* body = transform().find(bodyName);
    if (!body) return;
    // The rest position is taken once, when the body is first found; each pose starts from it, so
    // bobs never add up.
    if (!bodyRestKnown_) {
        bodyRest_ = body->localPosition();
        bodyRestKnown_ = true;
    }
    Vec3 pose = bodyRest_;
    if (getBool(walkFlag)) {
        // With the default speed 1 and frequency 2, a frame of 0.25 s moves the phase from 0 to
        // 0.5, where the sine is 1 and the lift is the full 0.04. A negative speed counts as 0.
        walkPhase_ = std::fmod(walkPhase_ + deltaTime * std::max(speed, 0.0f) * bobFrequency, 1.0f);
        // One bob per step: up in mid-stride, down as the foot lands.
        pose.y += bobHeight * std::abs(std::sin(walkPhase_ * math::kPi));
    } else {
        walkPhase_ = 0.0f;
    }
    // An unchanged pose is not written, so a standing body does not count as moved.
    if (body->localPosition() != pose) body->setLocalPosition(pose);
}

void Animator::runIKPass() {
    const auto& components = gameObject().components();
    // Indexes, not iterators: a callback may add a component.
    for (size_t i = 0; i < components.size(); ++i)
        if (Component* c = components[i].get(); c != this) c->sendAnimatorIK(0);
}

Animation::Animation(World& world) : world_(world) {}

void Animation::onUpdate() {
    const float dt = world_.time().deltaTime;
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        a->advance(dt);
        // The slot is read again because onDisable nulls it when the animator leaves.
        if (animators_[i]) a->runIKPass();
    }
    if (holes_) {
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
        holes_ = false;
    }
}

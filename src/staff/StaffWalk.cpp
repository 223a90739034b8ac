#include "staff/StaffWalk.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "store/Doors.h"

namespace {
float flatDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}
} // namespace

bool StaffWalk::walkTo(Vec3 goal) {
    NavMeshAgent* agent = navAgent.get();
    if (!agent) {
        transform().setPosition(goal);
        return true;
    }
    if (!hasGoal_ || flatDistance(goal, goal_) > kSameGoalMetres) {
        goal_ = goal;
        hasGoal_ = true;
        walkSeconds_ = 0.0f;
        givingWaySeconds_ = 0.0f;
        agent->isStopped = false;
        agent->setDestination(goal);
    }
    const bool there = (!agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance) ||
                       flatDistance(transform().position(), goal) <= agent->stoppingDistance;
    if (there) {
        stand();
        return true;
    }
    const float dt = world().time().deltaTime;
    walkSeconds_ += dt;
    if (walkSeconds_ > kWalkTimeoutSeconds) {
        agent->warp(goal);
        stand();
        return true;
    }
    openTheDoorsNearby();
    // The player close ahead: wait for them to pass, a few seconds at most.
    const bool giveWay = playerInTheWay() && givingWaySeconds_ < kGiveWaySeconds;
    givingWaySeconds_ = giveWay ? givingWaySeconds_ + dt : 0.0f;
    agent->isStopped = giveWay;
    setWalking(!giveWay);
    return false;
}

bool StaffWalk::playerInTheWay() const {
    const Transform* body = player.get();
    if (!body || !body->gameObject().activeInHierarchy()) return false;
    const Vec3 toPlayer = body->position() - transform().position();
    const Vec2 flat(toPlayer.x, toPlayer.z);
    const float distance = glm::length(flat);
    if (distance > kGiveWayMetres || distance < 1e-3f) return false;
    const Vec3 forward = transform().forward();
    const Vec2 ahead = glm::normalize(Vec2(forward.x, forward.z) + Vec2(1e-6f));
    return glm::dot(ahead, flat / distance) > 0.5f;
}

void StaffWalk::openTheDoorsNearby() {
    Doors* doors = entrance.get();
    if (!doors || doors->isDoorOpen) return;
    const Vec3 at = transform().position();
    if (flatDistance(at, doors->transform().position()) <= kDoorReachMetres) doors->OpenFrom(at);
}

void StaffWalk::stand() {
    if (NavMeshAgent* agent = navAgent.get()) {
        agent->resetPath();
        agent->isStopped = true;
    }
    hasGoal_ = false;
    setWalking(false);
}

void StaffWalk::placeAt(Vec3 position, Quat rotation) {
    if (NavMeshAgent* agent = navAgent.get()) agent->warp(position);
    transform().setRotation(rotation);
    stand();
}

void StaffWalk::face(Vec3 point) {
    const Vec3 d = point - transform().position();
    if (d.x * d.x + d.z * d.z < 1e-6f) return;
    transform().setRotation(math::levelLookRotation(d));
}

void StaffWalk::setWalking(bool walking) {
    walking_ = walking;
    if (Animator* a = animator.get()) {
        a->setBool("isWalking", walking);
        a->setBool("isIdle", !walking);
    }
}

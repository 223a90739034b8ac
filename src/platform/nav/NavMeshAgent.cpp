#include "platform/nav/NavMeshAgent.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/nav/Navigation.h"

NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other), speed(other.speed), acceleration(other.acceleration),
      angularSpeed(other.angularSpeed), stoppingDistance(other.stoppingDistance), radius(other.radius),
      height(other.height), autoBraking(other.autoBraking), crowdedArrivalRadius(other.crowdedArrivalRadius),
      isStopped(other.isStopped) {}

bool NavMeshAgent::setDestination(Vec3 target) {
    if (!isActiveAndEnabled()) {
        Log::warning("The navigation agent '" + gameObject().name() +
                     "' is not active; its destination was refused");
        return false;
    }
    Navigation& navigation = world().system<Navigation>();
    navigation.ensureBaked();
    return navigation.planPath(*this, target);
}

bool NavMeshAgent::warp(Vec3 position) {
    if (!isActiveAndEnabled()) return false;
    Navigation& navigation = world().system<Navigation>();
    navigation.ensureBaked();
    return navigation.warpAgent(*this, position);
}

void NavMeshAgent::resetPath() {
    // The crowd is told only when the agent holds a slot in it; the agent's own path state is
    // cleared either way.
    if (Navigation* navigation = world().findSystem<Navigation>();
        navigation && crowdIndex_ >= 0 && isActiveAndEnabled())
        navigation->stopAgent(*this);
    hasPath_ = false;
    pathPending_ = false;
    arrived_ = false;
    remaining_ = 0.0f;
}

void NavMeshAgent::onEnable() {
    world().system<Navigation>().addAgent(*this);
}

void NavMeshAgent::onDisable() {
    // Navigation may be absent here; the walk state is reset regardless.
    if (Navigation* navigation = world().findSystem<Navigation>()) navigation->removeAgent(*this);
    hasPath_ = false;
    pathPending_ = false;
    arrived_ = false;
    remaining_ = 0.0f;
    velocity_ = Vec3(0.0f);
}

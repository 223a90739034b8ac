/*
 * Answers connection queries from one flag: offline gives NotReachable, otherwise a local area
 * network, and setting the same value again logs nothing.
 */
#include "platform/services/Reachability.h"

#include "platform/Log.h"

Reachability::Reachability(World&) {}

NetworkReachability Reachability::internetReachability() const {
    return offline_ ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Reachability::setOffline(bool offline) {
    if (offline != offline_) Log::info(offline ? "Reachability: offline" : "Reachability: online");
    offline_ = offline;
}

// Reachability.h — whether the device has a network connection. A setting here (--offline), since
// the game's services are local; callers treat anything but NotReachable as online.
#pragma once
#include "platform/WorldSystem.h"

class World;

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

class Reachability final : public WorldSystem {
public:
    explicit Reachability(World& world);

    NetworkReachability internetReachability() const;
    bool reachable() const { return !offline_; }
    void setOffline(bool offline);

private:
    bool offline_ = false;
};

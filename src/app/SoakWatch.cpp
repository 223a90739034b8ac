#include "app/SoakWatch.h"

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/World.h"
#include "store/Customer.h"
#include "store/CustomerManger.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

// Resident memory of this process, kilobytes.
long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

void SoakWatch::frame(World& world) {
    CustomerManger* spawner = world.findFirst<CustomerManger>();
    if (!spawner) return;
    const double now = world.time().time, dt = world.time().deltaTime;
    for (auto it = visits_.begin(); it != visits_.end();) {
        Component* live = it->second.customer.get();
        if (!live) { // torn down with the pool while still inside: a visit that never ended
            ++unfinished_;
            it = visits_.erase(it);
            continue;
        }
        auto& customer = static_cast<Customer&>(*live);
        if (customer.gameObject().activeSelf()) {
            if (customer.waitingInCheckOutQueue) it->second.queueSeconds += dt;
            ++it;
            continue;
        }
        const double own = now - it->second.started - it->second.queueSeconds;
        longestOwnSeconds_ = std::max(longestOwnSeconds_, own);
        longestQueueSeconds_ = std::max(longestQueueSeconds_, it->second.queueSeconds);
        boundSeconds_ = std::max(boundSeconds_, double(customer.shoppingBoundSeconds()));
        ++ended_;
        it = visits_.erase(it);
    }
    for (const Ref<Customer>& pooled : spawner->customers)
        if (Customer* c = pooled.get(); c && c->gameObject().activeSelf() && !visits_.count(c))
            visits_[c] = Visit{Ref<Component>(*c), now, 0.0};
}

std::string SoakWatch::dayFigures(World& world) {
    int routines = 0, pool = 0, free = 0, maxCustomers = 0, active = 0;
    if (CustomerManger* spawner = world.findFirst<CustomerManger>()) {
        routines = int(world.routines().runningCountOf(*spawner));
        maxCustomers = spawner->maxCustomers;
        active = spawner->activeCustomers;
        for (const Ref<Customer>& pooled : spawner->customers)
            if (const Customer* c = pooled.get()) {
                ++pool;
                free += !c->gameObject().activeSelf();
            }
    }
    const struct mallinfo2 heap = ::mallinfo2();
    char line[512];
    std::snprintf(
        line, sizeof line,
        "RSS %ld kB, heap %zu kB; morning: %d spawning routine(s), pool %d of %d (%d free, %d active); "
        "%d visits, longest %.1f s of its own (bound %.1f s) and %.1f s queued, %d unfinished",
        residentKilobytes(), heap.uordblks / 1024, routines, pool, maxCustomers, free, active, ended_,
        longestOwnSeconds_, boundSeconds_, longestQueueSeconds_, unfinished_);
    ended_ = unfinished_ = 0;
    longestOwnSeconds_ = longestQueueSeconds_ = 0.0;
    return line;
}

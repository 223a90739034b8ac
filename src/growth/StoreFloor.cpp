#include "growth/StoreFloor.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "stock/Shelf.h"
#include "store/CheckOutCounter.h"
#include "store/Doors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace placement {

namespace {

Vec2 onFloor(Vec3 p) {
    return {p.x, p.z};
}

// The floor an object's box collider covers, its corners carried through the object's transform.
bool colliderFloor(const GameObject& object, FloorRect& area) {
    const BoxCollider* box = object.getComponent<BoxCollider>();
    if (!box) return false;
    const Transform& t = object.transform();
    area.min = Vec2(std::numeric_limits<float>::max());
    area.max = Vec2(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
        const Vec2 p = onFloor(t.transformPoint(box->center + sign * box->size));
        area.min = glm::min(area.min, p);
        area.max = glm::max(area.max, p);
    }
    return true;
}

} // namespace

FloorPlan readStoreFloor(World& world, const FloorRect& room, Vec2 entrance) {
    FloorPlan plan;
    plan.room = room;
    plan.entrance = entrance;
    for (Shelf* shelf : world.findAll<Shelf>(false)) {
        Obstacle o{{}, Blocker::Shelf};
        if (colliderFloor(shelf->gameObject(), o.area)) plan.obstacles.push_back(o);
        if (const Transform* spot = shelf->customerPosition.get())
            plan.mustReach.push_back(onFloor(spot->position()));
    }
    for (CheckOutCounter* counter : world.findAll<CheckOutCounter>(false)) {
        Obstacle o{{}, Blocker::Counter};
        if (colliderFloor(counter->gameObject(), o.area)) plan.obstacles.push_back(o);
        for (const Ref<Transform>& spot : counter->queuPositions)
            if (const Transform* t = spot.get()) plan.mustReach.push_back(onFloor(t->position()));
    }
    // Each leaf turns about its hinge, sweeping a square as deep as the leaf is wide on either side
    // of the doorway; the leaves meet in the middle, so a leaf is half the hinges' distance.
    for (Doors* doors : world.findAll<Doors>(false)) {
        const Transform* left = doors->leftDoor.get();
        const Transform* right = doors->rightDoor.get();
        if (!left || !right) continue;
        const Vec2 a = onFloor(left->position()), b = onFloor(right->position());
        const float leaf = 0.5f * glm::length(b - a);
        plan.obstacles.push_back(
            {{glm::min(a, b) - Vec2(0.0f, leaf), glm::max(a, b) + Vec2(0.0f, leaf)}, Blocker::DoorSwing});
    }
    return plan;
}

} // namespace placement

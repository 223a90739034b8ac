#include "growth/StoreFloor.h"

#include "physics/MyRigidbody.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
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
bool colliderFloor(const GameObject& object, FloorRect& area, float* bottom = nullptr, float* top = nullptr) {
    const BoxCollider* box = object.getComponent<BoxCollider>();
    if (!box) return false;
    if (bottom) *bottom = std::numeric_limits<float>::max();
    if (top) *top = std::numeric_limits<float>::lowest();
    const Transform& t = object.transform();
    area.min = Vec2(std::numeric_limits<float>::max());
    area.max = Vec2(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
        const Vec3 world = t.transformPoint(box->center + sign * box->size);
        const Vec2 p = onFloor(world);
        if (bottom) *bottom = std::min(*bottom, world.y);
        if (top) *top = std::max(*top, world.y);
        area.min = glm::min(area.min, p);
        area.max = glm::max(area.max, p);
    }
    return true;
}

// Below this a collider is floor (the floor slab, a mat); above the other, overhead (a header).
constexpr float kFloorTop = 0.05f;
constexpr float kOverhead = 2.0f;

bool partOf(const GameObject& object, const std::vector<const GameObject*>& owners) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const GameObject* owner : owners)
            if (&t->gameObject() == owner) return true;
    return false;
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
    // A hinged door's leaf sweeps a square on both sides of its doorway, as deep as the leaf is
    // long; the closed leaf lies across the opening.
    for (Door* door : world.findAll<Door>(false)) {
        Obstacle swing{{}, Blocker::DoorSwing};
        if (!colliderFloor(door->gameObject(), swing.area)) continue;
        const Vec2 extent = swing.area.max - swing.area.min;
        const float leaf = std::max(extent.x, extent.y);
        const Vec2 across = extent.x < extent.y ? Vec2(leaf, 0.0f) : Vec2(0.0f, leaf);
        swing.area.min -= across;
        swing.area.max += across;
        plan.obstacles.push_back(swing);
    }
    // Everything else fixed in the room: plants, the bin, posts, the front's low base.
    std::vector<const GameObject*> owners;
    for (Shelf* shelf : world.findAll<Shelf>(false))
        owners.push_back(&shelf->gameObject());
    for (CheckOutCounter* counter : world.findAll<CheckOutCounter>(false))
        owners.push_back(&counter->gameObject());
    for (Doors* doors : world.findAll<Doors>(false))
        owners.push_back(&doors->gameObject());
    for (Door* door : world.findAll<Door>(false))
        owners.push_back(&door->gameObject());
    for (BoxCollider* box : world.findAll<BoxCollider>(false)) {
        const GameObject& o = box->gameObject();
        if (!box->enabled() || box->isTrigger || o.getComponent<Rigidbody>() || o.getComponent<MyRigidbody>())
            continue;
        Obstacle fixture{{}, Blocker::Fixture};
        float bottom = 0.0f, top = 0.0f;
        colliderFloor(o, fixture.area, &bottom, &top);
        if (top < kFloorTop || bottom > kOverhead || !fixture.area.overlaps(room) || partOf(o, owners))
            continue;
        plan.obstacles.push_back(fixture);
    }
    return plan;
}

} // namespace placement

// StoreFloor.h — the placement rules' view of a built store: its shelves, counter and doors read
// from the world's objects, so what a new unit is checked against is what the scene holds.
#pragma once
#include "growth/ShelfPlacement.h"

class World;

namespace placement {

// The floor of the store inside `room` (the inner faces of its walls): every active shelf's
// collider and customer spot, the counter's collider and its queue spots, and the swing of the
// entrance doors and of every hinged door; customers enter at `entrance`.
FloorPlan readStoreFloor(World& world, const FloorRect& room, Vec2 entrance);

} // namespace placement

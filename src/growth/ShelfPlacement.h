// ShelfPlacement.h — where a bought shelf unit may stand: the rules the placement ghost follows.
// The aim is snapped to the floor grid and, near a wall, flush against it; the unit turns in
// quarter turns. A pose is refused where the unit would overlap a wall, a shelf, the counter or the
// doors' swing, or where it would cut the customers' walkable floor off from a spot they must
// reach (a shelf's customer spot, the counter, the queue, the doors) or from its own spot.
//
// Everything here lies on the floor plane: x across the store, y along the world's z axis, in
// metres. The walkable floor is a grid of `cellSize` cells, flooded from the entrance; the
// grid's buffers are kept between calls, so moving the ghost allocates nothing once warm.
#pragma once
#include "platform/Math.h"

#include <cstdint>
#include <vector>

namespace placement {

// An axis-aligned rectangle of floor, metres.
struct FloorRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    bool overlaps(const FloorRect& other, float margin = 0.0f) const;
    bool contains(Vec2 point, float margin = 0.0f) const;
};

enum class Blocker { Wall, Shelf, Counter, DoorSwing, Fixture };

struct Obstacle {
    FloorRect area;
    Blocker kind = Blocker::Shelf;
};

// The store's floor as placement sees it.
struct FloorPlan {
    FloorRect room;                  // the inner faces of the outer walls
    std::vector<Obstacle> obstacles; // inner walls, shelves, the counter, the doors' swing, fixtures
    std::vector<Vec2> mustReach;     // customer spots of shelves, the counter, the queue
    Vec2 entrance{0.0f};             // inside the doors: where the customers' floor starts
    float gridStep = 0.25f;          // m: the aim snaps to multiples of this
    float wallSnap = 0.4f;           // m: an edge this close to a wall goes flush against it
    float clearance = 0.3f;          // m: a customer's radius; narrower gaps do not let one pass
    float cellSize = 0.1f;           // m: side of one cell of the walkable grid
};

// The unit being placed: its footprint before turning, and where its customer stands.
struct UnitShape {
    float width = 2.2f;        // m: along the unit's front
    float depth = 0.55f;       // m: front to back
    float spotDistance = 1.1f; // m: the customer's spot in front of the unit's centre
};

enum class Verdict {
    Allowed,
    OverlapsWall,
    OverlapsShelf,
    OverlapsCounter,
    OverlapsDoorSwing,
    OverlapsFixture, // a plant, the bin, a post: anything else fixed to the floor
    CutsOffPath,     // a spot the customers reached before would no longer be reached
    SpotUnreachable, // the unit's own customer spot cannot be reached
};
const char* verdictName(Verdict verdict);

struct Pose {
    Vec2 centre{0.0f};    // snapped, metres
    int turns = 0;        // quarter turns, 0..3
    float yawDegrees = 0; // the transform's yaw: 0 faces -z, as the built-in shelves do
    FloorRect footprint;  // the turned unit's floor
    Vec2 customerSpot{0.0f};
    Verdict verdict = Verdict::Allowed;
    bool allowed() const { return verdict == Verdict::Allowed; }
};

// The direction a unit faces after `turns` quarter turns, on the floor plane.
Vec2 facing(int turns);

class ShelfPlacement {
public:
    FloorPlan plan;

    // The pose for an aim on the floor with `turns` quarter turns (any integer; taken modulo 4).
    Pose place(const UnitShape& unit, Vec2 aim, int turns);
    // How many of the plan's must-reach spots the customers cannot reach as the floor stands.
    int unreachedSpots();

private:
    void rasterise(const FloorRect* extra);
    void flood();
    bool reached(Vec2 point) const;

    int columns_ = 0, rows_ = 0;
    std::vector<uint8_t> walkable_;
    std::vector<uint8_t> reached_;
    std::vector<int32_t> frontier_;
    std::vector<uint8_t> reachedBefore_; // per must-reach spot, without the new unit
};

} // namespace placement

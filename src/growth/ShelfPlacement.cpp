#include "growth/ShelfPlacement.h"

#include <algorithm>
#include <cmath>

namespace placement {

namespace {
constexpr float kTouch = 1e-4f; // units that only touch do not overlap
} // namespace

bool FloorRect::overlaps(const FloorRect& o, float margin) const {
    return min.x < o.max.x + margin - kTouch && o.min.x - margin + kTouch < max.x &&
           min.y < o.max.y + margin - kTouch && o.min.y - margin + kTouch < max.y;
}

bool FloorRect::contains(Vec2 p, float margin) const {
    return p.x >= min.x + margin && p.x <= max.x - margin && p.y >= min.y + margin && p.y <= max.y - margin;
}

const char* verdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Allowed:
        return "allowed";
    case Verdict::OverlapsWall:
        return "overlaps a wall";
    case Verdict::OverlapsShelf:
        return "overlaps a shelf";
    case Verdict::OverlapsCounter:
        return "overlaps the counter";
    case Verdict::OverlapsDoorSwing:
        return "in the doors' swing";
    case Verdict::OverlapsFixture:
        return "overlaps a fixture";
    case Verdict::CutsOffPath:
        return "cuts off the customers' path";
    case Verdict::SpotUnreachable:
        return "its customer spot cannot be reached";
    }
    return "?";
}

Vec2 facing(int turns) {
    const int t = ((turns % 4) + 4) % 4;
    const Vec3 forward = math::fromEuler({0.0f, 90.0f * float(t), 0.0f}) * Vec3(0.0f, 0.0f, -1.0f);
    return {std::round(forward.x), std::round(forward.z)};
}

Pose ShelfPlacement::place(const UnitShape& unit, Vec2 aim, int turns) {
    Pose pose;
    pose.turns = ((turns % 4) + 4) % 4;
    pose.yawDegrees = 90.0f * float(pose.turns);
    const bool across = pose.turns % 2 == 1;
    const Vec2 half = 0.5f * (across ? Vec2(unit.depth, unit.width) : Vec2(unit.width, unit.depth));

    // The grid first, then the walls: an edge near a wall goes flush against it.
    const float step = plan.gridStep > 0.0f ? plan.gridStep : 1.0f;
    Vec2 c{std::round(aim.x / step) * step, std::round(aim.y / step) * step};
    const FloorRect& room = plan.room;
    if (std::abs(c.x - half.x - room.min.x) <= plan.wallSnap)
        c.x = room.min.x + half.x;
    else if (std::abs(room.max.x - (c.x + half.x)) <= plan.wallSnap)
        c.x = room.max.x - half.x;
    if (std::abs(c.y - half.y - room.min.y) <= plan.wallSnap)
        c.y = room.min.y + half.y;
    else if (std::abs(room.max.y - (c.y + half.y)) <= plan.wallSnap)
        c.y = room.max.y - half.y;
    pose.centre = c;
    pose.footprint = {c - half, c + half};
    pose.customerSpot = c + facing(pose.turns) * unit.spotDistance;

    const FloorRect& f = pose.footprint;
    if (f.min.x < room.min.x - kTouch || f.max.x > room.max.x + kTouch || f.min.y < room.min.y - kTouch ||
        f.max.y > room.max.y + kTouch) {
        pose.verdict = Verdict::OverlapsWall;
        return pose;
    }
    for (const Obstacle& o : plan.obstacles)
        if (f.overlaps(o.area)) {
            switch (o.kind) {
            case Blocker::Wall:
                pose.verdict = Verdict::OverlapsWall;
                break;
            case Blocker::Shelf:
                pose.verdict = Verdict::OverlapsShelf;
                break;
            case Blocker::Counter:
                pose.verdict = Verdict::OverlapsCounter;
                break;
            case Blocker::DoorSwing:
                pose.verdict = Verdict::OverlapsDoorSwing;
                break;
            case Blocker::Fixture:
                pose.verdict = Verdict::OverlapsFixture;
                break;
            }
            return pose;
        }

    // What the customers reach now, and what they would reach with the unit standing there.
    rasterise(nullptr);
    flood();
    reachedBefore_.assign(plan.mustReach.size() + 1, 0);
    for (size_t i = 0; i < plan.mustReach.size(); ++i)
        reachedBefore_[i] = reached(plan.mustReach[i]);
    reachedBefore_.back() = reached(plan.entrance);
    rasterise(&pose.footprint);
    flood();
    for (size_t i = 0; i < plan.mustReach.size(); ++i)
        if (reachedBefore_[i] && !reached(plan.mustReach[i])) {
            pose.verdict = Verdict::CutsOffPath;
            return pose;
        }
    if (reachedBefore_.back() && !reached(plan.entrance)) {
        pose.verdict = Verdict::CutsOffPath;
        return pose;
    }
    if (!reached(pose.customerSpot)) pose.verdict = Verdict::SpotUnreachable;
    return pose;
}

int ShelfPlacement::unreachedSpots() {
    rasterise(nullptr);
    flood();
    return int(std::count_if(plan.mustReach.begin(), plan.mustReach.end(),
                             [this](Vec2 spot) { return !reached(spot); }));
}

// A cell is walkable when a customer standing on its centre keeps `clearance` from the walls,
// every obstacle and the unit being placed.
void ShelfPlacement::rasterise(const FloorRect* extra) {
    const FloorRect& room = plan.room;
    const float cell = plan.cellSize > 0.0f ? plan.cellSize : 0.1f;
    columns_ = std::max(1, int(std::ceil((room.max.x - room.min.x) / cell)));
    rows_ = std::max(1, int(std::ceil((room.max.y - room.min.y) / cell)));
    walkable_.assign(size_t(columns_) * size_t(rows_), 0);
    for (int r = 0; r < rows_; ++r)
        for (int col = 0; col < columns_; ++col) {
            const Vec2 p = room.min + Vec2((float(col) + 0.5f) * cell, (float(r) + 0.5f) * cell);
            bool free = room.contains(p, plan.clearance);
            // The doors' swing is kept clear of units, not of the customers walking through it.
            for (size_t i = 0; free && i < plan.obstacles.size(); ++i)
                free = plan.obstacles[i].kind == Blocker::DoorSwing ||
                       !plan.obstacles[i].area.contains(p, -plan.clearance);
            if (free && extra) free = !extra->contains(p, -plan.clearance);
            walkable_[size_t(r) * size_t(columns_) + size_t(col)] = free;
        }
}

void ShelfPlacement::flood() {
    reached_.assign(walkable_.size(), 0);
    frontier_.clear();
    const float cell = plan.cellSize > 0.0f ? plan.cellSize : 0.1f;
    const Vec2 local = (plan.entrance - plan.room.min) / cell;
    const int col = std::clamp(int(local.x), 0, columns_ - 1), row = std::clamp(int(local.y), 0, rows_ - 1);
    const int start = row * columns_ + col;
    if (!walkable_[size_t(start)]) return;
    reached_[size_t(start)] = 1;
    frontier_.push_back(start);
    for (size_t next = 0; next < frontier_.size(); ++next) {
        const int at = frontier_[next], c = at % columns_, r = at / columns_;
        const int around[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
        for (const auto& n : around) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= columns_ || n[1] >= rows_) continue;
            const size_t i = size_t(n[1]) * size_t(columns_) + size_t(n[0]);
            if (!walkable_[i] || reached_[i]) continue;
            reached_[i] = 1;
            frontier_.push_back(int(i));
        }
    }
}

// A spot counts as reached when a reached cell lies within a customer's radius of it: spots sit
// close to what they serve, nearer than a customer's clearance.
bool ShelfPlacement::reached(Vec2 point) const {
    const float cell = plan.cellSize > 0.0f ? plan.cellSize : 0.1f;
    const Vec2 local = (point - plan.room.min) / cell;
    const int reach = int(std::ceil(plan.clearance / cell));
    const int col = int(std::floor(local.x)), row = int(std::floor(local.y));
    for (int r = row - reach; r <= row + reach; ++r)
        for (int c = col - reach; c <= col + reach; ++c) {
            if (c < 0 || r < 0 || c >= columns_ || r >= rows_) continue;
            if (!reached_[size_t(r) * size_t(columns_) + size_t(c)]) continue;
            const Vec2 centre = plan.room.min + Vec2((float(c) + 0.5f) * cell, (float(r) + 0.5f) * cell);
            if (glm::length(centre - point) <= plan.clearance + cell) return true;
        }
    return false;
}

} // namespace placement

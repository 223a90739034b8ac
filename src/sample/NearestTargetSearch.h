// NearestTargetSearch.h — for every seeker, the nearest of a set of targets: the plain all-pairs
// scan, and a uniform grid over the ground plane that gives the same answers in a fraction of the
// time. Both compare squared distances computed the same way and break ties by the lower target
// index, so their answers are identical, not merely close.
#pragma once
#include "platform/Math.h"

#include <span>
#include <vector>

// The index of each seeker's nearest target in `out` (resized to the seekers), or -1 when there is
// no target. Points that are not finite are never chosen, and a seeker that is not finite gets -1.
void findNearestBruteForce(std::span<const Vec3> seekers, std::span<const Vec3> targets,
                           std::vector<int>& out);

class NearestTargetGrid {
public:
    // Buckets the targets into square cells on X and Z, about `targetsPerCell` to a cell. Linear in
    // the number of targets; keeps its buffers between builds, so a per-frame rebuild allocates
    // only when the target count grows.
    void build(std::span<const Vec3> targets, float targetsPerCell = 2.0f);

    // The nearest target of one point, as findNearestBruteForce would answer.
    int nearest(Vec3 point) const;
    void findAll(std::span<const Vec3> seekers, std::vector<int>& out) const;

    // Layout of the last build, for tests and the benchmark
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    float cellSize() const { return cellSize_; }

private:
    struct Entry {
        Vec3 position;
        int index; // into the targets given to build
    };

    int columnOf(float x) const;
    int rowOf(float z) const;

    float minX_ = 0.0f, minZ_ = 0.0f; // corner of cell (0, 0), world units
    float cellSize_ = 1.0f;           // world units
    float inverseCell_ = 1.0f;
    int columns_ = 0, rows_ = 0;
    std::vector<int> cellStart_;    // entries of cell c are [cellStart_[c], cellStart_[c + 1])
    std::vector<Entry> entries_;    // the finite targets, by cell, then by index
    std::vector<int> cellOfTarget_; // scratch of build: each target's cell, -1 when not finite
    std::vector<int> cursor_;       // scratch of build: the next free entry of each cell
};

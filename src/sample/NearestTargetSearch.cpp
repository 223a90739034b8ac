#include "sample/NearestTargetSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool finite(Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// One formula for both searches: the answers must agree to the last bit.
inline float squaredDistance(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

inline bool closer(float d2, int index, float bestD2, int bestIndex) {
    return d2 < bestD2 || (d2 == bestD2 && index < bestIndex);
}

constexpr int kMaxCellsPerAxis = 4096;

} // namespace

void findNearestBruteForce(std::span<const Vec3> seekers, std::span<const Vec3> targets,
                           std::vector<int>& out) {
    out.assign(seekers.size(), -1);
    for (size_t s = 0; s < seekers.size(); ++s) {
        const Vec3 p = seekers[s];
        if (!finite(p)) continue;
        float bestD2 = std::numeric_limits<float>::infinity();
        int best = -1;
        for (size_t t = 0; t < targets.size(); ++t) {
            if (!finite(targets[t])) continue;
            const float d2 = squaredDistance(p, targets[t]);
            if (best < 0 || closer(d2, int(t), bestD2, best)) {
                bestD2 = d2;
                best = int(t);
            }
        }
        out[s] = best;
    }
}

void NearestTargetGrid::build(std::span<const Vec3> targets, float targetsPerCell) {
    float minX = std::numeric_limits<float>::infinity(), minZ = minX;
    float maxX = -minX, maxZ = -minX;
    int count = 0;
    for (const Vec3& p : targets) {
        if (!finite(p)) continue;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        ++count;
    }
    entries_.resize(size_t(count));
    if (count == 0) {
        columns_ = rows_ = 0;
        cellStart_.assign(1, 0);
        return;
    }

    // Cells sized for the wanted density over the targets' bounds, at most kMaxCellsPerAxis a side
    // (a far outlier must not ask for millions of empty cells).
    const float width = maxX - minX, depth = maxZ - minZ;
    const float perCell = std::isfinite(targetsPerCell) && targetsPerCell > 0.0f ? targetsPerCell : 2.0f;
    float cell = std::sqrt(std::max(width * depth, 0.0f) * perCell / float(count));
    const float longest = std::max(width, depth);
    if (!(cell > 0.0f) || !std::isfinite(cell))
        cell = longest > 0.0f ? longest / std::sqrt(float(count)) : 1.0f;
    if (!(cell > 0.0f) || !std::isfinite(cell)) cell = 1.0f;
    cell = std::max(cell, longest / float(kMaxCellsPerAxis));
    minX_ = minX, minZ_ = minZ;
    cellSize_ = cell;
    inverseCell_ = 1.0f / cell;
    columns_ = std::clamp(int(width * inverseCell_) + 1, 1, kMaxCellsPerAxis);
    rows_ = std::clamp(int(depth * inverseCell_) + 1, 1, kMaxCellsPerAxis);

    // A counting sort by cell keeps each cell's targets in index order.
    cellStart_.assign(size_t(columns_) * size_t(rows_) + 1, 0);
    cellOfTarget_.resize(targets.size());
    for (size_t t = 0; t < targets.size(); ++t) {
        const Vec3 p = targets[t];
        if (!finite(p)) {
            cellOfTarget_[t] = -1;
            continue;
        }
        const int c = rowOf(p.z) * columns_ + columnOf(p.x);
        cellOfTarget_[t] = c;
        ++cellStart_[size_t(c) + 1];
    }
    for (size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    cursor_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t t = 0; t < targets.size(); ++t) {
        const int c = cellOfTarget_[t];
        if (c < 0) continue;
        entries_[size_t(cursor_[size_t(c)]++)] = Entry{targets[t], int(t)};
    }
}

int NearestTargetGrid::columnOf(float x) const {
    const float f = (x - minX_) * inverseCell_;
    if (!(f > 0.0f)) return 0;
    return std::min(int(f), columns_ - 1);
}

int NearestTargetGrid::rowOf(float z) const {
    const float f = (z - minZ_) * inverseCell_;
    if (!(f > 0.0f)) return 0;
    return std::min(int(f), rows_ - 1);
}

int NearestTargetGrid::nearest(Vec3 p) const {
    if (entries_.empty() || !finite(p)) return -1;
    const int cx = columnOf(p.x), cz = rowOf(p.z);
    float bestD2 = std::numeric_limits<float>::infinity();
    int best = -1;
    auto scanCell = [&](int x, int z) {
        const int c = z * columns_ + x;
        for (int e = cellStart_[size_t(c)], end = cellStart_[size_t(c) + 1]; e < end; ++e) {
            const Entry& entry = entries_[size_t(e)];
            const float d2 = squaredDistance(p, entry.position);
            if (best < 0 || closer(d2, entry.index, bestD2, best)) {
                bestD2 = d2;
                best = entry.index;
            }
        }
    };
    // Rings of cells around the point's cell, until no cell outside the rings can hold a target
    // as near as the best one (or the rings cover the grid).
    for (int r = 0;; ++r) {
        const int x0 = cx - r, x1 = cx + r, z0 = cz - r, z1 = cz + r;
        for (int z = std::max(z0, 0); z <= std::min(z1, rows_ - 1); ++z) {
            const bool edgeRow = z == z0 || z == z1;
            if (edgeRow) {
                for (int x = std::max(x0, 0); x <= std::min(x1, columns_ - 1); ++x)
                    scanCell(x, z);
            } else {
                if (x0 >= 0) scanCell(x0, z);
                if (x1 < columns_ && x1 != x0) scanCell(x1, z);
            }
        }
        // The distance from the point to the nearest cell not yet scanned is at least its distance
        // to the boundary of the scanned square on a side where the grid goes on.
        float bound = std::numeric_limits<float>::infinity();
        if (x0 > 0) bound = std::min(bound, std::max(0.0f, p.x - (minX_ + float(x0) * cellSize_)));
        if (x1 < columns_ - 1)
            bound = std::min(bound, std::max(0.0f, minX_ + float(x1 + 1) * cellSize_ - p.x));
        if (z0 > 0) bound = std::min(bound, std::max(0.0f, p.z - (minZ_ + float(z0) * cellSize_)));
        if (z1 < rows_ - 1) bound = std::min(bound, std::max(0.0f, minZ_ + float(z1 + 1) * cellSize_ - p.z));
        if (!std::isfinite(bound)) return best;
        // A margin for rounding: stop only when the bound is clearly beyond the best distance, so
        // an equally near target with a lower index in the next ring is still found.
        if (best >= 0 && bound * bound > bestD2 * (1.0f + 1e-4f) + 1e-20f) return best;
    }
}

void NearestTargetGrid::findAll(std::span<const Vec3> seekers, std::vector<int>& out) const {
    out.resize(seekers.size());
    for (size_t s = 0; s < seekers.size(); ++s)
        out[s] = nearest(seekers[s]);
}

// The grid must answer exactly as the all-pairs scan, ties and odd inputs included.
#include "sample/NearestTargetSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>

namespace {

// The searches answer with indices into `targets`, one for each seeker, so the order within both
// lists matters.
struct PointSets {
    std::vector<Vec3> seekers, targets;
};

// `make` draws from the generator it is handed, so one layout gives different points for each seed
// and the same points whenever that seed is repeated.
struct Layout {
    const char* name;
    std::function<PointSets(std::mt19937&)> make;
};
// Test lists and failures name the case, not its bytes.
void PrintTo(const Layout& c, std::ostream* os) {
    *os << c.name;
}

// Points fill a square from -half to half in x and z. With no height, y is exactly 0 and no number
// is drawn for it; the braces fix the drawing order as x, y, z.
std::vector<Vec3> uniform(std::mt19937& rng, int n, float half, float height = 0.0f) {
    std::uniform_real_distribution<float> d(-half, half), h(0.0f, height);
    std::vector<Vec3> points;
    for (int i = 0; i < n; ++i)
        points.push_back({d(rng), height > 0.0f ? h(rng) : 0.0f, d(rng)});
    return points;
}

// Whole-number coordinates: many seekers are equally near several targets.
std::vector<Vec3> lattice(std::mt19937& rng, int n, int half) {
    // Both ends are included: half = 6 gives 13 values an axis, so 169 possible points. The 300
    // targets of LatticeTies must therefore contain duplicates.
    std::uniform_int_distribution<int> d(-half, half);
    std::vector<Vec3> points;
    for (int i = 0; i < n; ++i)
        points.push_back({float(d(rng)), 0.0f, float(d(rng))});
    return points;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

const Layout kLayouts[] = {
    {"UniformOnTheGround",
     [](std::mt19937& r) {
         return PointSets{uniform(r, 400, 30.0f), uniform(r, 700, 30.0f)};
     }},
    {"UniformWithHeight",
     [](std::mt19937& r) {
         return PointSets{uniform(r, 300, 20.0f, 6.0f), uniform(r, 300, 20.0f, 6.0f)};
     }},
    {"LatticeTies",
     [](std::mt19937& r) {
         return PointSets{lattice(r, 500, 6), lattice(r, 300, 6)};
     }},
    {"SeekersFarOutside",
     [](std::mt19937& r) {
         // The seekers spread up to 400 from the middle and the targets only 10, so most searches
         // start well outside the area the targets cover.
         return PointSets{uniform(r, 200, 400.0f), uniform(r, 100, 10.0f)};
     }},
    {"OneFarOutlier",
     [](std::mt19937& r) {
         PointSets s{uniform(r, 200, 10.0f), uniform(r, 200, 10.0f)};
         // One target stretches the bounds to ten million while the rest stay within 10, so cells
         // sized from the bounds alone would put nearly all of them together.
         s.targets.push_back({1.0e7f, 0.0f, -1.0e7f});
         return s;
     }},
    {"AllTargetsOnOnePoint",
     [](std::mt19937& r) {
         return PointSets{uniform(r, 50, 5.0f), std::vector<Vec3>(40, Vec3(1.0f, 0.0f, 2.0f))};
     }},
    {"TargetsOnALine",
     [](std::mt19937& r) {
         // z is the same for all 60 targets while x runs from 0 to 14.75, so the targets' bounds
         // have no depth.
         PointSets s{uniform(r, 100, 8.0f), {}};
         for (int i = 0; i < 60; ++i)
             s.targets.push_back({float(i) * 0.25f, 0.0f, 3.0f});
         return s;
     }},
    {"NotFinitePoints",
     [](std::mt19937& r) {
         // Covers a target without a usable x, one infinitely high, and a seeker that is near
         // nothing. The grid has to give the scan's answer even for these.
         PointSets s{uniform(r, 60, 8.0f), uniform(r, 60, 8.0f)};
         s.targets[3] = {kNaN, 0.0f, 0.0f};
         s.targets[7] = {0.0f, kInf, 0.0f};
         s.seekers[5] = {kNaN, kNaN, kNaN};
         return s;
     }},
    {"SingleTarget",
     [](std::mt19937& r) {
         return PointSets{uniform(r, 30, 8.0f), {Vec3(-2.0f, 0.0f, 4.0f)}};
     }},
    {"NoTargets",
     [](std::mt19937& r) {
         return PointSets{uniform(r, 10, 8.0f), {}};
     }},
};

class GridAgreesWithTheScan : public testing::TestWithParam<Layout> {};

// The scan is the reference. Indices are compared, not distances, so a different choice among
// equally near targets fails too. A fresh generator for each seed lets a failing seed be replayed
// alone.
TEST_P(GridAgreesWithTheScan, onEveryPointOverSeveralSeeds) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        std::mt19937 rng(seed);
        const PointSets sets = GetParam().make(rng);
        std::vector<int> expected, actual;
        findNearestBruteForce(sets.seekers, sets.targets, expected);
        NearestTargetGrid grid;
        grid.build(sets.targets);
        grid.findAll(sets.seekers, actual);
        ASSERT_EQ(actual, expected) << "seed " << seed;
    }
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, GridAgreesWithTheScan, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& info) {
                             return std::string(info.param.name);
                         });

// The first seeker is 2 away from all four targets and takes index 0. The second is 1 from target
// 2, 3 from target 3 and about 2.24 from the others, so it takes 2.
TEST(NearestTargetSearch, equallyNearTargetsGoToTheLowerIndex) {
    const std::vector<Vec3> targets{{2, 0, 0}, {-2, 0, 0}, {0, 0, 2}, {0, 0, -2}};
    const std::vector<Vec3> seekers{{0, 0, 0}, {0, 0, 1}};
    std::vector<int> scan, grid;
    findNearestBruteForce(seekers, targets, scan);
    NearestTargetGrid g;
    g.build(targets);
    g.findAll(seekers, grid);
    EXPECT_EQ(scan, (std::vector<int>{0, 2}));
    EXPECT_EQ(grid, scan);
}

// The same query gives 1, then 0, then -1: an index left from the first build would be out of
// range in the second, and -1 is the answer when there are no targets.
TEST(NearestTargetSearch, aRebuildForgetsTheTargetsBefore) {
    NearestTargetGrid grid;
    grid.build(std::vector<Vec3>{{0, 0, 0}, {10, 0, 10}});
    EXPECT_EQ(grid.nearest({9, 0, 9}), 1);
    grid.build(std::vector<Vec3>{{5, 0, 5}});
    EXPECT_EQ(grid.nearest({9, 0, 9}), 0);
    grid.build(std::vector<Vec3>{});
    EXPECT_EQ(grid.nearest({9, 0, 9}), -1);
}

TEST(NearestTargetSearch, aFarOutlierDoesNotBlowUpTheGrid) {
    std::mt19937 rng(3);
    std::vector<Vec3> targets = uniform(rng, 1000, 10.0f);
    // Close to the largest float: squaring it overflows to infinity, and an extent divided by a
    // small cell size would ask for an absurd number of cells. Each axis must stay within 4096.
    targets.push_back({3.0e38f, 0.0f, 3.0e38f});
    NearestTargetGrid grid;
    grid.build(targets);
    EXPECT_LE(grid.columns(), 4096);
    EXPECT_LE(grid.rows(), 4096);
}

} // namespace

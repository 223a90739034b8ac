// Town.h — the town the levels are played in: the store's street and the streets round it, the
// depot with its fuel pump and tipping bay, the park, the market square and the lake by the road.
// The places the levels use are named here, so a level's description reads as a route through
// the town; `buildTown` puts the streets, buildings and water round them.
#pragma once
#include "platform/Math.h"

class Transform;
class World;

namespace town {

// The streets (centre lines; each 8 m wide) form a loop with Main Street across its middle:
// North Lane z = 54, Main Street z = 0 and South Lane z = -64 run east from West Road (x = -60)
// to Lake Road (x = 40); Lake Road runs along the lake and north into the depot.
inline constexpr float kRoadWidth = 8.0f;
inline constexpr float kNorthLane = 54.0f, kMainStreet = 0.0f, kSouthLane = -64.0f; // z
inline constexpr float kWestRoad = -60.0f, kLakeRoad = 40.0f;                       // x

// Junctions.
inline constexpr Vec3 kNorthLakeCorner{kLakeRoad, 0.0f, kNorthLane};
inline constexpr Vec3 kMainLakeCorner{kLakeRoad, 0.0f, kMainStreet};
inline constexpr Vec3 kSouthLakeCorner{kLakeRoad, 0.0f, kSouthLane};
inline constexpr Vec3 kNorthWestCorner{kWestRoad, 0.0f, kNorthLane};
inline constexpr Vec3 kMainWestCorner{kWestRoad, 0.0f, kMainStreet};
inline constexpr Vec3 kSouthWestCorner{kWestRoad, 0.0f, kSouthLane};

// The depot: a fenced yard north of the loop, entered through its gate from Lake Road.
inline constexpr Vec3 kDepotGate{kLakeRoad, 0.0f, 62.0f};
// Where the truck waits: far enough behind the pump's spot that the parked truck is not already
// in the refill zone (its front reached into it, and the refill could be had without driving).
inline constexpr Vec3 kDepotParking{kLakeRoad, 0.0f, 75.0f};
inline constexpr Vec3 kDepotOffice{56.0f, 0.0f, 72.0f};  // in front of the foreman's office door
inline constexpr Vec3 kFuelPump{kLakeRoad, 0.0f, 66.5f}; // the truck's spot at the pump, inside the gate
inline constexpr Vec3 kTippingBay{26.0f, 0.0f, 67.0f};   // the truck's spot at the bay

// The store, on the north side of Main Street.
inline constexpr Vec3 kStoreDoor{-24.0f, 0.0f, 7.0f};
// The truck's spot by the store's bins, which stand off to the side of its door, not in front.
inline constexpr Vec3 kStoreBins{-29.0f, 0.0f, 2.0f};

// Bins by the kerb, with the truck's spot beside each.
inline constexpr Vec3 kBirchRowBins{14.0f, 0.0f, -2.0f};  // Main Street, south side
inline constexpr Vec3 kMapleRowBins{-30.0f, 0.0f, 56.0f}; // North Lane, north side
inline constexpr Vec3 kLakeBins{38.0f, 0.0f, -34.0f};     // Lake Road, the town side
inline constexpr Vec3 kSouthLaneBins{-10.0f, 0.0f, -62.0f};

// On foot.
inline constexpr Vec3 kParkGate{-36.0f, 0.0f, -8.0f};
inline constexpr Vec3 kParkLawn{-36.0f, 0.0f, -27.0f};
inline constexpr Vec3 kParkSkip{-27.0f, 0.0f, -12.0f};
inline constexpr Vec3 kMarketSquare{-7.0f, 0.0f, -19.0f};
inline constexpr Vec3 kMarketSkip{-1.5f, 0.0f, -9.5f};
inline constexpr Vec3 kLakeMeadow{62.0f, 0.0f, 4.0f}; // the grass north of the water
inline constexpr Vec3 kMeadowSkip{50.0f, 0.0f, 12.0f};
inline constexpr Vec3 kJetty{60.0f, 0.0f, -6.0f}; // the end of the path at the water's edge

// The lake: its water fails the level for whoever drives or walks in.
inline constexpr Vec3 kLakeMin{47.0f, -1.0f, -72.0f};
inline constexpr Vec3 kLakeMax{96.0f, 1.5f, -8.0f};

// The whole ground, and the height everything stands on.
inline constexpr Vec3 kGroundMin{-100.0f, 0.0f, -90.0f};
inline constexpr Vec3 kGroundMax{100.0f, 0.0f, 90.0f};

// Builds the town under a root object "Town" (ground, roads, buildings, the lake and its water
// hazard, the sun).
Transform& buildTown(World& world);

} // namespace town

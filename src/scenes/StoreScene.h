// StoreScene.h — the store mode scene ("Store"): a small electronics and everyday-goods store on a
// street, with its shelves, checkout counter and laptop, bin, sign and entrance, the delivery
// drop-off outside, and the HUD and panels the player works it with. The player starts outside,
// facing the entrance.
#pragma once
#include "platform/render/GroundOcclusion.h"

#include <vector>

class World;

void buildStoreScene(World& world);
// The store scene with its dirty stage switched on, as a player who has just bought it finds it
// ("DirtyStore"; for looking at the stage until the store story switches it on in "Store").
void buildDirtyStoreScene(World& world);

// Bakes the light of the built store that does not move with the clock (contact shadows and the
// daylight's share inside, GroundOcclusion.h), through the cache in the data folder. A drawn scene
// does it as it is built; a headless one only when this is called. Returns the milliseconds it
// took (0 when it was there already), or -1 when the scene is not the store.
double bakeStoreLight(World& world);

// What that bake works from: the boxes of the built store's static geometry and the map's grid
// (with the two sun directions baked for low quality); false when the scene is not the store.
bool storeLightInputs(World& world, std::vector<OccluderBox>& boxes, OcclusionBake::Grid& grid);

namespace StoreLayout {
inline constexpr float kWidth = 16.0f; // x from -8 to 8, world units
inline constexpr float kDepth = 12.0f; // z from 0 (the front) to 12
inline constexpr float kHeight = 3.4f; // floor to ceiling
} // namespace StoreLayout

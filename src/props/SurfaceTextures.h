// SurfaceTextures.h — the surfaces of the town and the store, generated in code from a seed: floor
// tiles, painted plaster, wood, brushed metal, asphalt, paving, cardboard with tape, and fabric.
// Each is a light, tileable pattern the material's colour tints; one seed always gives the same
// pixels, and each texture is made once per run and shared (the cache).
#pragma once
#include "platform/render/Texture2D.h"

#include <cstdint>
#include <memory>

enum class Surface { FloorTiles, Plaster, Wood, Metal, Asphalt, Paving, Cardboard, Fabric };

namespace surfaces {

inline constexpr int kSize = 128; // pixels a side

// The pattern itself, made afresh (for tests and the cache).
Texture2D generate(Surface surface, uint32_t seed, int size = kSize);
// The shared copy for this surface and seed, generated on first use.
std::shared_ptr<Texture2D> texture(Surface surface, uint32_t seed = 1);
// Textures made so far (for tests).
size_t cachedCount();

const char* name(Surface surface);

} // namespace surfaces

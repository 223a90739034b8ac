// StainMaker.h — dirt for the floor, made from a seed when a scene is built: soft-edged,
// semi-transparent stains in a few shapes (blot, smear, splash, ring), each a flat mesh with a
// mesh collider on the "Stain" layer so the broom's ray finds its texture coordinate.
#pragma once
#include "platform/Math.h"

#include <cstdint>
#include <memory>
#include <string>

class GameObject;
class Texture2D;
class Transform;
class World;

enum class StainShape { Blot, Smear, Splash, Ring };
inline constexpr int kStainShapeCount = 4;

// A square stain image of `size` pixels; the same seed and shape always give the same pixels.
std::shared_ptr<Texture2D> makeStainTexture(uint64_t seed, StainShape shape, int size);

// A stain lying on the floor at `position` (its centre, world units), `extent` world units square,
// turned `yawDegrees` about the vertical.
GameObject& makeStain(World& world, const std::string& name, Transform* parent, Vec3 position, float extent,
                      float yawDegrees, std::shared_ptr<Texture2D> texture);

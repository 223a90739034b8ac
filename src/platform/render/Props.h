// Props.h — store furniture assembled from procedural meshes, so scenes need no model files.
// Each helper returns the root of a small object tree standing on its local origin (y = 0 is
// the floor), facing -Z (its front towards a viewer looking along +Z).
#pragma once
#include "platform/Math.h"
#include "platform/render/Primitives.h"

#include <string>

class GameObject;
class Transform;
class World;

namespace props {

// An object with a MeshFilter (the shared primitive) and a MeshRenderer with its own material.
GameObject& primitive(World& world, PrimitiveType type, std::string name, Color color = Color::white(),
                      Transform* parent = nullptr);
// A box of `size` world units centred at `position` (local to the parent).
GameObject& block(World& world, std::string name, Vec3 position, Vec3 size, Color color,
                  Transform* parent = nullptr);
// Open shelving: two side panels, a back, a top and `shelves` boards from the floor up.
GameObject& shelfUnit(World& world, std::string name, Vec3 size, int shelves, Color frame, Color boards,
                      Transform* parent = nullptr);
// A sales counter: a body with a slightly overhanging top.
GameObject& counter(World& world, std::string name, Vec3 size, Color top, Color body,
                    Transform* parent = nullptr);
// A board on a post; the board's face (the "Face" child) is where a texture or label goes.
GameObject& signBoard(World& world, std::string name, Vec2 boardSize, float postHeight, Color board,
                      Color post, Transform* parent = nullptr);
// A ceiling lamp: a glowing disc with a point light just below it.
GameObject& ceilingLamp(World& world, std::string name, Color light, float intensity, float range,
                        Transform* parent = nullptr);

} // namespace props

// SceneKit.h — small helpers every scene builder builds with: the store's areas, the levels and
// the town. Blocks with colliders, placed primitives and pivots, layers, captioned buttons, and
// where a tutorial card stands.
#pragma once
#include "platform/Math.h"

#include <algorithm>
#include <string>

class Button;
enum class PrimitiveType;
class Component;
class GameObject;
class RectTransform;
class Transform;
class World;

namespace storescene {
RectTransform& rectOf(Component& c);
GameObject& solid(World& world, const std::string& name, Vec3 position, Vec3 size, Color color,
                  Transform* parent); // a block with a box collider
void setLayerTree(GameObject& o, const char* layer);
// A primitive placed and sized under `parent` (local position, scale and Euler degrees).
GameObject& shape(World& world, PrimitiveType type, const std::string& name, Vec3 position, Vec3 scale,
                  Color color, Transform* parent, Vec3 euler = Vec3(0.0f));
// An unscaled object to hang parts under, so they keep their own sizes when it turns.
Transform& pivot(World& world, const std::string& name, Vec3 position, Vec3 euler, Transform* parent);
Button& captioned(Transform& parent, const std::string& name, const std::string& caption, Vec2 size,
                  Color color, Vec2 anchor, Vec2 position);

// A tutorial card stands under the middle of the screen: its top edge, in reference pixels above
// the middle (below it: negative).
inline constexpr float kTutorialCardTop = -102.0f;
// How far above the middle a panel `height` tall is placed so its bottom edge stays clear of a
// tutorial card that may still be showing (a card is drawn over the HUD and would cover it).
inline float liftClearOfTutorialCard(float height) {
    return std::max(0.0f, kTutorialCardTop + 10.0f + height * 0.5f);
}
} // namespace storescene

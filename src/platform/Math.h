// Math.h — vectors, quaternions and colours, and the one Euler convention of the game.
// Space is Y up, +Z forward, +X right; Euler angles are degrees applied Z, then X, then Y.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color lerp(Color from, Color to, float t);
    static Color fromHex(unsigned rgb, float alpha = 1.0f); // 0xRRGGBB
    bool operator==(const Color&) const = default;
};

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

inline Quat identity() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
} // w, x, y, z

// Rotation of `euler` degrees: about Z first, then X, then Y.
Quat fromEuler(Vec3 eulerDegrees);
// Euler degrees of a rotation in the same convention, each angle in [0, 360).
Vec3 toEuler(Quat rotation);
Quat angleAxis(float degrees, Vec3 axis);
// Rotation whose +Z looks along `forward` with +Y as close to `up` as possible.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
// lookRotation(forward) for a level `forward` (its y ignored): a turn about +Y only, worked out
// without the matrix, for code that turns many walkers every frame. Same quaternion, same sign.
Quat levelLookRotation(Vec3 forward);
// Angle in degrees between two rotations.
float angle(Quat a, Quat b);
// Shortest signed difference b - a in degrees, in (-180, 180].
float deltaAngle(float a, float b);
// Rotation from `from` towards `to` by at most `maxDegrees`.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
Vec3 moveTowards(Vec3 from, Vec3 to, float maxDistance);
float moveTowards(float from, float to, float maxDelta);
inline float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

} // namespace math

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

#include "platform/Math.h"

#include <algorithm>
#include <cmath>

Color Color::lerp(Color from, Color to, float t) {
    return {math::lerp(from.r, to.r, t), math::lerp(from.g, to.g, t), math::lerp(from.b, to.b, t),
            math::lerp(from.a, to.a, t)};
}

// Bits above the low 24 are ignored; 0xFF8000 gives red 1, green about 0.502 and blue 0.
Color Color::fromHex(unsigned rgb, float alpha) {
    return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f,
            alpha};
}

namespace math {

Quat angleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

Quat fromEuler(Vec3 e) {
    return angleAxis(e.y, {0, 1, 0}) * angleAxis(e.x, {1, 0, 0}) * angleAxis(e.z, {0, 0, 1});
}

static float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Vec3 toEuler(Quat q) {
    // R = Ry * Rx * Rz; glm matrices are column-major, so R(row, col) = m[col][row].
    const Mat3 m = glm::mat3_cast(glm::normalize(q));
    // This element equals minus the sine of the X angle, so near ±1 the other two angles cannot be
    // separated.
    const float r12 = m[2][1];
    float x, y, z;
    if (std::fabs(r12) < 0.99999f) {
        x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: the Z and Y rotations share one axis, put it all in Y.
        x = r12 < 0.0f ? kPi / 2 : -kPi / 2;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return identity();
    const Vec3 z = forward / len;
    Vec3 x = glm::cross(up, z);
    // When up is parallel to forward the cross product vanishes, so another axis that is not
    // parallel stands in.
    if (glm::length(x) < 1e-6f) x = glm::cross(std::fabs(z.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), z);
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(Mat3(x, y, z)));
}

Quat levelLookRotation(Vec3 forward) {
    const float len = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    if (len < 1e-6f) return identity();
    // Half the turn from +Z: (w, y) is along (len + z, x), or along (x, len - z) past a quarter
    // turn, where the first loses its precision. The two are the signs lookRotation's matrix
    // route gives: w positive up to a quarter turn, y positive beyond.
    const float w = forward.z >= 0.0f ? len + forward.z : forward.x;
    const float y = forward.z >= 0.0f ? forward.x : len - forward.z;
    const float scale = 1.0f / std::sqrt(w * w + y * y);
    return Quat(w * scale, 0.0f, y * scale, 0.0f);
}

float angle(Quat a, Quat b) {
    // A quaternion and its negation are the same rotation, hence the absolute value. The cap below
    // keeps rounding from pushing acos out of its domain.
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

// From 350 to 10, the remainder -340 becomes 20; a half turn either way gives +180.
float deltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    const float total = angle(from, to);
    if (total <= maxDegrees || total < 1e-5f) return to;
    // With 90 degrees to go and a limit of 30, this interpolates one third of the way.
    return glm::slerp(from, to, maxDegrees / total);
}

Vec3 moveTowards(Vec3 from, Vec3 to, float maxDistance) {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    if (len <= maxDistance || len < 1e-7f) return to;
    return from + d / len * maxDistance;
}

float moveTowards(float from, float to, float maxDelta) {
    if (std::fabs(to - from) <= maxDelta) return to;
    return from + (to > from ? maxDelta : -maxDelta);
}

} // namespace math

// UiGeometry.h — rectangles and 2D affine maps of the UI's layout.
#pragma once
#include "platform/Math.h"

// A rectangle in some element's local space (y up).
struct UiRect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// A 2D affine map: linear part then offset.
struct Affine2 {
    glm::mat2 linear{1.0f};
    Vec2 offset{0.0f};

    Vec2 apply(Vec2 p) const { return linear * p + offset; }
    Vec2 applyVector(Vec2 v) const { return linear * v; }
    // This map applied after `inner`.
    Affine2 operator*(const Affine2& inner) const {
        return {linear * inner.linear, linear * inner.offset + offset};
    }
    Affine2 inverse() const {
        const float det = glm::determinant(linear);
        if (det > -1e-12f && det < 1e-12f) return {glm::mat2(0.0f), Vec2(0.0f)}; // collapsed: all to 0
        const glm::mat2 inv = glm::inverse(linear);
        return {inv, -(inv * offset)};
    }
};

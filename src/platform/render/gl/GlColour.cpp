// Colour math the passes share with the shaders (see common.glsl).
#include "platform/render/gl/GlPasses.h"

#include <algorithm>
#include <cmath>

namespace glr {

float srgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Vec3 srgbToLinear(Color c) {
    return {srgbToLinear(c.r), srgbToLinear(c.g), srgbToLinear(c.b)};
}

Vec3 lightShownAs(Color shown, float exposure) {
    // The filmic curve y = x (2.51 x + 0.03) / (x (2.43 x + 0.59) + 0.14) solved for x.
    const Vec3 target = srgbToLinear(shown);
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        const float y = std::clamp(target[i], 0.0f, 0.995f);
        const float a = 2.51f - 2.43f * y, b = 0.03f - 0.59f * y, c = -0.14f * y;
        const float x = (-b + std::sqrt(std::max(b * b - 4.0f * a * c, 0.0f))) / (2.0f * a);
        out[i] = x / std::max(exposure, 1e-4f);
    }
    return out;
}

const RenderLight* sunOf(const RenderView& view) {
    if (!view.lights) return nullptr;
    for (const RenderLight& l : *view.lights)
        if (l.directional) return &l;
    return nullptr;
}

} // namespace glr

#include "levels/WaterSurface.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Crossing swells in light and dark bands; tiles seamlessly.
std::shared_ptr<Texture2D> ripples() {
    static std::shared_ptr<Texture2D> made;
    if (made) return made;
    constexpr int kSize = 64;
    auto t = std::make_shared<Texture2D>(kSize, kSize);
    const float k = 6.2831853f / float(kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float wave = 0.5f * std::sin(k * float(3 * x + y)) +
                               0.3f * std::sin(k * float(5 * y - 2 * x)) +
                               0.2f * std::sin(k * float(7 * x + 4 * y));
            const float light = 0.78f + 0.22f * wave;
            const auto c = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
            t->setPixel(x, y, Color32{c(light), c(light), c(std::min(1.0f, light + 0.06f)), 255});
        }
    t->name = "Ripples";
    t->apply();
    made = t;
    return t;
}

} // namespace

void WaterSurface::start() {
    if (!surface) surface = gameObject().getComponent<MeshRenderer>();
    if (MeshRenderer* water = surface.get()) {
        Material& m = water->material();
        if (!m.mainTexture()) m.setMainTexture(ripples());
        emission_ = m.emission();
    }
}

void WaterSurface::update() {
    MeshRenderer* water = surface.get();
    if (!water) return;
    seconds_ += world().time().deltaTime;
    Material& m = water->material();
    m.mainTextureOffset = Vec2(std::fmod(flow.x * seconds_, 1.0f), std::fmod(flow.y * seconds_, 1.0f));
    const float swell = 1.0f + 0.35f * std::sin(6.2831853f * seconds_ / std::max(swellSeconds, 0.1f));
    m.setEmission(Color{emission_.r * swell, emission_.g * swell, emission_.b * swell, 1.0f});
}

/*
 * One generator seeded from seed and shape supplies the grain lattice, then the lobes, then the
 * dirt colour and strength; the pixel loop draws no more random numbers. The order of the draws is
 * therefore part of the result: adding or moving one changes the stains that existing seeds give.
 * Each pixel takes its opacity from the lobes' coverage and the grain. makeStain() puts such a
 * texture on a flat object that can be both seen and hit by rays.
 */
#include "cleaning/StainMaker.h"

#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace {

// Eases from 0 at edge0 to 1 at edge1, flat at both ends and clamped outside; for edges 0.55 and
// 1.0, x = 0.775 gives t = 0.5 and a result of 0.5.
float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Value noise on a small lattice that wraps, so the grain has no seams.
class Grain {
public:
    explicit Grain(std::mt19937_64& random) {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (float& v : values_)
            v = unit(random);
    }
    float at(float x, float y) const {
        // floor, not truncation, keeps tx and ty within 0..1 for negative coordinates too.
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const float tx = x - float(x0), ty = y - float(y0);
        // The mask wraps indices into the 16 by 16 lattice: 16 becomes 0 and -1 becomes 15, so no
        // coordinate reads outside the array.
        auto v = [this](int i, int j) { return values_[size_t(((j & 15) * 16) + (i & 15))]; };
        const float a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * tx;
        const float b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * tx;
        return a + (b - a) * ty;
    }
    // Two octaves, 0..1
    float fractal(float x, float y) const {
        // The weights add up to 1, which keeps the sum in range; the offsets stop both octaves
        // from sampling the same lattice point at the origin.
        return 0.65f * at(x, y) + 0.35f * at(x * 2.7f + 5.0f, y * 2.7f + 3.0f);
    }

private:
    std::array<float, 256> values_{};
};

struct Lobe {
    Vec2 centre;
    Vec2 radii; // along its own axes, texture units
    float angle;
};

// How much of the shape covers a point (0..1) before the soft edge and grain are applied.
float coverage(StainShape shape, const std::vector<Lobe>& lobes, Vec2 p, const Grain& grain) {
    float best = 0.0f;
    for (const Lobe& lobe : lobes) {
        const Vec2 d = p - lobe.centre;
        const float c = std::cos(lobe.angle), s = std::sin(lobe.angle);
        // Turns the offset into the lobe's own axes and divides by its radii, so a length of 1 is
        // the ellipse's edge.
        const Vec2 local{(d.x * c + d.y * s) / lobe.radii.x, (-d.x * s + d.y * c) / lobe.radii.y};
        // The rim wobbles with the grain so no stain is a clean ellipse.
        const float r = glm::length(local) * (0.85f + 0.3f * grain.fractal(p.x * 6.0f, p.y * 6.0f));
        // Full cover up to r = 0.55, fading to none at r = 1.
        float inside = 1.0f - smoothstep(0.55f, 1.0f, r);
        // The first lobe is recognised by its address, so the loop must go by reference. Its
        // middle keeps 0.35 of the cover and the factor reaches 1 at r = 0.8.
        if (shape == StainShape::Ring && &lobe == &lobes.front())
            inside *= 0.35f + 0.65f * smoothstep(0.45f, 0.8f, r); // dried edge darker than the middle
        // The maximum, not the sum, so overlapping lobes merge without going above 1.
        best = std::max(best, inside);
    }
    return best;
}

} // namespace

std::shared_ptr<Texture2D> makeStainTexture(uint64_t seed, StainShape shape, int size) {
    // Adding the shape gives each shape its own random sequence for the same seed. The unsigned
    // product may wrap, which is well defined.
    std::mt19937_64 random(seed * 0x9e3779b97f4a7c15ull + uint64_t(shape) + 1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const Grain grain(random);

    std::vector<Lobe> lobes;
    switch (shape) {
    case StainShape::Blot:
        lobes.push_back({{0.5f, 0.5f}, {0.46f, 0.42f}, unit(random) * 3.14f});
        // Smaller lobes centred between 0.3 and 0.7 break up the main outline. Braced lists are
        // evaluated left to right, so the draws inside them have a fixed order.
        for (int i = 0; i < 3; ++i)
            lobes.push_back({{0.3f + 0.4f * unit(random), 0.3f + 0.4f * unit(random)},
                             {0.18f + 0.1f * unit(random), 0.16f + 0.1f * unit(random)},
                             unit(random) * 3.14f});
        break;
    case StainShape::Smear:
        // The angle falls between 0.485 and 1.085 radians, about 28 to 62 degrees, so the long
        // axis stays diagonal.
        lobes.push_back({{0.5f, 0.5f}, {0.5f, 0.3f}, unit(random) * 0.6f - 0.3f + 0.785f});
        lobes.push_back({{0.35f + 0.3f * unit(random), 0.5f}, {0.3f, 0.2f}, unit(random) * 3.14f});
        break;
    case StainShape::Splash:
        lobes.push_back({{0.5f, 0.5f}, {0.36f, 0.34f}, 0.0f});
        for (int i = 0; i < 7; ++i) {
            // Drops sit 0.3 to 0.42 from the centre, around the main lobe's rim, so some merge
            // with it and others stand apart.
            const float a = unit(random) * 6.283f, d = 0.3f + 0.12f * unit(random),
                        r = 0.05f + 0.07f * unit(random);
            lobes.push_back({{0.5f + d * std::cos(a), 0.5f + d * std::sin(a)}, {r, r}, 0.0f});
        }
        break;
    case StainShape::Ring:
        lobes.push_back({{0.5f, 0.5f}, {0.47f, 0.45f}, unit(random) * 3.14f});
        break;
    }

    // Muddy browns and greys, each stain its own.
    const Color dirt = Color::lerp(Color::fromHex(0x4a3a28), Color::fromHex(0x5b5548), unit(random));
    const float strength = 0.62f + 0.2f * unit(random);

    // Starts fully transparent, because the loop below skips pixels without cover.
    auto texture = std::make_shared<Texture2D>(size, size, Color32{0, 0, 0, 0});
    texture->name = "Stain";
    Color32* pixels = texture->pixelData();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres: with size 4, the first column is at 0.125.
            const Vec2 p{(float(x) + 0.5f) / float(size), (float(y) + 0.5f) / float(size)};
            const float cover = coverage(shape, lobes, p, grain);
            if (cover <= 0.0f) continue;
            const float g = grain.fractal(p.x * 14.0f, p.y * 14.0f);
            // With cover 1, strength 0.7 and g 0.5, the alpha is 0.7 * 0.925, about 0.65. The same
            // g also sets the shade, so the more opaque grains are the lighter ones.
            const float alpha = std::clamp(cover * strength * (0.7f + 0.45f * g), 0.0f, 1.0f);
            const float shade = 0.8f + 0.35f * g;
            pixels[size_t(y) * size_t(size) + size_t(x)] =
                Color32::from({dirt.r * shade, dirt.g * shade, dirt.b * shade, alpha});
        }
    }
    texture->apply();
    return texture;
}

GameObject& makeStain(World& world, const std::string& name, Transform* parent, Vec3 position, float extent,
                      float yawDegrees, std::shared_ptr<Texture2D> texture) {
    GameObject& stain = world.createObject(name, parent);
    stain.transform().setPosition(position);
    stain.transform().setEulerAngles({0.0f, yawDegrees, 0.0f});
    stain.setLayer(world.layers().nameToLayer(GameLayers::Stain));
    // The visible mesh and the collider share this data, so a ray's texture coordinate matches the
    // image at that spot.
    const MeshData shape = primitives::plane(Vec2(extent), 1, 1);
    stain.addComponent<MeshFilter>().sharedMesh = std::make_shared<Mesh>(shape, name);
    auto material = std::make_shared<Material>(Color::white(), "Stain");
    material->renderMode = RenderMode::Transparent;
    material->setMainTexture(std::move(texture));
    stain.addComponent<MeshRenderer>(std::move(material));
    stain.addComponent<MeshCollider>().setMesh(shape);
    return stain;
}

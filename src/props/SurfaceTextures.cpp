#include "props/SurfaceTextures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

// Integer hashing, so a seed gives the same pixels on every machine and build.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float random01(uint32_t x, uint32_t y, uint32_t seed) {
    return float(hash(x, y, seed) & 0xffffffu) / float(0xffffff);
}

// Smooth value noise that wraps every `period` cells, so the texture tiles.
float valueNoise(float x, float y, int period, uint32_t seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    auto at = [&](int cx, int cy) {
        const int wx = ((cx % period) + period) % period, wy = ((cy % period) + period) % period;
        return random01(uint32_t(wx), uint32_t(wy), seed);
    };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Octaves of noise at u, v in [0, 1), starting at `cells` across.
float fractal(float u, float v, int cells, int octaves, uint32_t seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        const int period = cells << o;
        sum += weight * valueNoise(u * float(period), v * float(period), period, seed + uint32_t(o) * 7919u);
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

Color32 grey(float v, float alpha = 1.0f) {
    const uint8_t g = uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    return {g, g, g, uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f)};
}

Color32 tinted(float r, float g, float b) {
    auto c = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {c(r), c(g), c(b), 255};
}

Color32 floorTiles(float u, float v, int x, int y, int size, uint32_t seed) {
    // Two by two tiles with grout; each tile its own slight shade.
    const int tile = size / 2;
    const int tx = x / tile, ty = y / tile;
    const int gx = x % tile, gy = y % tile;
    if (gx < 2 || gy < 2) return grey(0.72f);
    const float shade = 0.93f + 0.05f * random01(uint32_t(tx), uint32_t(ty), seed);
    const float speckle = 0.03f * (fractal(u, v, 32, 2, seed) - 0.5f);
    return grey(shade + speckle);
}

Color32 plaster(float u, float v, int, int, int, uint32_t seed) {
    return grey(0.9f + 0.1f * fractal(u, v, 4, 4, seed));
}

Color32 wood(float u, float v, int, int, int, uint32_t seed) {
    // Grain along u, bent by low noise, with darker rings.
    const float warp = fractal(u, v, 2, 3, seed) * 3.0f;
    const float rings = 0.5f + 0.5f * std::sin((v * 18.0f + warp) * 6.2831853f);
    const float fine = fractal(u * 0.25f, v, 64, 1, seed + 3u);
    const float g = 0.74f + 0.14f * rings + 0.1f * fine;
    return tinted(g, g * 0.94f, g * 0.86f);
}

Color32 metal(float u, float v, int, int, int, uint32_t seed) {
    // Brushed: fine streaks along u.
    const float streak = fractal(u * 0.05f, v, 64, 2, seed);
    return grey(0.82f + 0.16f * streak);
}

Color32 asphalt(float u, float v, int x, int y, int, uint32_t seed) {
    const float grain = random01(uint32_t(x), uint32_t(y), seed);
    const float patch = fractal(u, v, 4, 3, seed + 11u);
    float g = 0.62f + 0.22f * patch + 0.16f * (grain - 0.5f);
    if (grain > 0.985f) g = 0.95f; // a light stone in the mix
    return grey(g);
}

Color32 paving(float u, float v, int x, int y, int size, uint32_t seed) {
    // Slabs in a running bond, four rows, each offset by half a slab from the last.
    const int rowH = size / 4, slabW = size / 2;
    const int row = y / rowH;
    const int shifted = x + (row % 2) * slabW / 2;
    if (y % rowH < 2 || shifted % slabW < 2) return grey(0.6f);
    const float shade = 0.86f + 0.1f * random01(uint32_t(shifted / slabW), uint32_t(row), seed);
    return grey(shade + 0.06f * (fractal(u, v, 16, 2, seed) - 0.5f));
}

Color32 cardboard(float u, float v, int, int y, int size, uint32_t seed) {
    // Corrugation shows as faint stripes; a band of tape runs across the middle.
    const float tapeHalf = float(size) * 0.09f;
    if (std::abs(float(y) - float(size) * 0.5f) < tapeHalf) return tinted(0.98f, 0.94f, 0.84f);
    const float flute = 0.5f + 0.5f * std::sin(v * 6.2831853f * 24.0f);
    const float fibre = fractal(u, v, 16, 3, seed);
    const float g = 0.86f + 0.06f * flute + 0.08f * fibre;
    return grey(g);
}

Color32 fabric(float, float, int x, int y, int, uint32_t seed) {
    // A plain weave: threads over and under in a checker of two-pixel cells.
    const bool over = ((x / 2) + (y / 2)) % 2 == 0;
    const float thread = over ? 0.95f : 0.84f;
    return grey(thread + 0.05f * (random01(uint32_t(x), uint32_t(y), seed) - 0.5f));
}

} // namespace

namespace surfaces {

const char* name(Surface surface) {
    switch (surface) {
    case Surface::FloorTiles:
        return "FloorTiles";
    case Surface::Plaster:
        return "Plaster";
    case Surface::Wood:
        return "Wood";
    case Surface::Metal:
        return "Metal";
    case Surface::Asphalt:
        return "Asphalt";
    case Surface::Paving:
        return "Paving";
    case Surface::Cardboard:
        return "Cardboard";
    case Surface::Fabric:
        return "Fabric";
    }
    return "Surface";
}

Texture2D generate(Surface surface, uint32_t seed, int size) {
    size = std::clamp(size, 8, 1024);
    Texture2D texture(size, size);
    texture.name = name(surface);
    texture.repeat = true;
    Color32 (*pattern)(float, float, int, int, int, uint32_t) = nullptr;
    switch (surface) {
    case Surface::FloorTiles:
        pattern = floorTiles;
        break;
    case Surface::Plaster:
        pattern = plaster;
        break;
    case Surface::Wood:
        pattern = wood;
        break;
    case Surface::Metal:
        pattern = metal;
        break;
    case Surface::Asphalt:
        pattern = asphalt;
        break;
    case Surface::Paving:
        pattern = paving;
        break;
    case Surface::Cardboard:
        pattern = cardboard;
        break;
    case Surface::Fabric:
        pattern = fabric;
        break;
    }
    Color32* pixels = texture.pixelData();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[y * size + x] =
                pattern((float(x) + 0.5f) / float(size), (float(y) + 0.5f) / float(size), x, y, size, seed);
    texture.apply();
    return texture;
}

namespace {
std::map<std::pair<int, uint32_t>, std::shared_ptr<Texture2D>>& cache() {
    static std::map<std::pair<int, uint32_t>, std::shared_ptr<Texture2D>> made;
    return made;
}
} // namespace

std::shared_ptr<Texture2D> texture(Surface surface, uint32_t seed) {
    auto& made = cache();
    const auto key = std::make_pair(int(surface), seed);
    auto it = made.find(key);
    if (it != made.end()) return it->second;
    auto t = std::make_shared<Texture2D>(generate(surface, seed));
    made.emplace(key, t);
    return t;
}

size_t cachedCount() {
    return cache().size();
}

} // namespace surfaces

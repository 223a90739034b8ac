#include "platform/render/GroundOcclusion.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr float kReach = 0.55f;      // world units beyond a footprint that its shade reaches
constexpr float kStandingGap = 0.3f; // a box whose bottom is higher than this above the ground floats
constexpr float kFlat = 0.06f;       // boxes lower than this (floors, markings) shade nothing
constexpr char kMagic[8] = {'S', 'K', 'G', 'O', 'C', 'C', '3', '\n'};
constexpr float kRoofAbove = 2.0f;      // a roof's underside is at least this high over the ground
constexpr float kRoofThick = 1.0f;      // and the roof this thin
constexpr float kRoofArea = 4.0f;       // and it covers at least this much ground
constexpr float kEyeHeight = 1.2f;      // where the daylight under a roof is judged from
constexpr int kDaylightStep = 4;        // texels of the contact map a daylight sample stands for
constexpr float kDaylightReach = 25.0f; // how far a ray toward the sky is followed

struct Footprint {
    Vec2 centre, u, v; // u, v: unit axes on the ground
    float hu, hv;      // half lengths along them
    float top;         // height above the ground
};

// The box's shadow on the ground: the two axes least aligned with up, laid flat.
bool footprintOf(const OccluderBox& box, float ground, Footprint& out) {
    float bottom = box.centre.y, top = box.centre.y;
    for (const Vec3& a : box.halfAxes) {
        bottom -= std::abs(a.y);
        top += std::abs(a.y);
    }
    if (bottom - ground > kStandingGap || top - ground < kFlat) return false;
    int up = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(box.halfAxes[i].y) * glm::length(box.halfAxes[up]) >
            std::abs(box.halfAxes[up].y) * glm::length(box.halfAxes[i]))
            up = i;
    const Vec3& a = box.halfAxes[(up + 1) % 3];
    const Vec3& b = box.halfAxes[(up + 2) % 3];
    Vec2 u(a.x, a.z), v(b.x, b.z);
    out.hu = glm::length(u);
    out.hv = glm::length(v);
    if (out.hu < 1e-4f || out.hv < 1e-4f) return false;
    out.u = u / out.hu;
    out.v = v / out.hv;
    out.centre = Vec2(box.centre.x, box.centre.z);
    out.top = top - ground;
    return true;
}

uint64_t mix(uint64_t h, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

uint64_t mixFloat(uint64_t h, float value) {
    // Quantised to a tenth of a millimetre so that rounding noise in transforms keeps the hash.
    const int32_t q = int32_t(std::lround(double(value) * 10000.0));
    return mix(h, &q, sizeof q);
}

// Where a ray from `from` along `d` (not normalised) enters the box, as a multiple of d; a negative
// value when it misses.
float rayHits(const OccluderBox& box, Vec3 from, Vec3 d) {
    float near = 0.0f, far = 1e30f;
    const Vec3 p = box.centre - from;
    for (const Vec3& axis : box.halfAxes) {
        const float length2 = glm::dot(axis, axis);
        if (length2 < 1e-10f) return -1.0f;
        // In units of this half axis: the slab is -1..1.
        const float e = glm::dot(axis, p) / length2, f = glm::dot(axis, d) / length2;
        if (std::abs(f) < 1e-9f) {
            if (std::abs(e) > 1.0f) return -1.0f;
            continue;
        }
        float t1 = (e + 1.0f) / f, t2 = (e - 1.0f) / f;
        if (t1 > t2) std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
        if (near > far) return -1.0f;
    }
    return near;
}

bool isRoof(const OccluderBox& box, float ground) {
    float bottom = box.centre.y, half = 0.0f;
    for (const Vec3& a : box.halfAxes)
        half += std::abs(a.y);
    bottom -= half;
    if (bottom - ground < kRoofAbove || 2.0f * half > kRoofThick) return false;
    // The area it covers: the box's extent on the ground.
    Vec2 extent(0.0f);
    for (const Vec3& a : box.halfAxes)
        extent += glm::abs(Vec2(a.x, a.z));
    return 4.0f * extent.x * extent.y >= kRoofArea;
}

// The planes of the map, in the order of the texture's channels and of the cache file.
struct Planes {
    std::vector<uint8_t> open, daylight, sun[2];
};

std::shared_ptr<Texture2D> toTexture(const Planes& planes, const OcclusionBake::Grid& grid) {
    const std::vector<uint8_t>& open = planes.open;
    auto map = std::make_shared<Texture2D>(grid.width, grid.height);
    map->name = "GroundOcclusion";
    map->colorData = false;
    std::vector<Color32> pixels(open.size());
    for (size_t i = 0; i < open.size(); ++i)
        pixels[i] = Color32{open[i], planes.daylight[i], planes.sun[0][i], planes.sun[1][i]};
    map->setPixels(pixels);
    map->apply();
    return map;
}

// The file: magic, width and height, then the planes one after the other.
bool readCache(const fs::path& file, const OcclusionBake::Grid& grid, Planes& planes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char magic[sizeof kMagic];
    uint32_t size[2] = {};
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return false;
    if (!in.read(reinterpret_cast<char*>(size), sizeof size)) return false;
    if (int(size[0]) != grid.width || int(size[1]) != grid.height) return false;
    for (std::vector<uint8_t>* plane : {&planes.open, &planes.daylight, &planes.sun[0], &planes.sun[1]}) {
        plane->assign(size_t(grid.width) * size_t(grid.height), 0);
        if (!in.read(reinterpret_cast<char*>(plane->data()), std::streamsize(plane->size()))) return false;
    }
    return in.peek() == std::char_traits<char>::eof();
}

void writeCache(const fs::path& dir, const fs::path& file, const OcclusionBake::Grid& grid,
                const Planes& planes) {
    std::error_code error;
    fs::create_directories(dir, error);
    const fs::path temporary = file.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const uint32_t size[2] = {uint32_t(grid.width), uint32_t(grid.height)};
        out.write(kMagic, sizeof kMagic);
        out.write(reinterpret_cast<const char*>(size), sizeof size);
        for (const std::vector<uint8_t>* plane :
             {&planes.open, &planes.daylight, &planes.sun[0], &planes.sun[1]})
            out.write(reinterpret_cast<const char*>(plane->data()), std::streamsize(plane->size()));
        if (!out) {
            Log::warning("Ground occlusion not cached: cannot write " + temporary.string());
            fs::remove(temporary, error);
            return;
        }
    }
    fs::rename(temporary, file, error);
    if (error) Log::warning("Ground occlusion not cached: " + error.message());
}

} // namespace

void GroundOcclusion::onEnable() {
    world().system<Renderer>().add(*this);
}

void GroundOcclusion::onDisable() {
    world().system<Renderer>().remove(*this);
}

std::vector<OccluderBox> OcclusionBake::gather(GameObject& root,
                                               const std::function<bool(GameObject&)>& moves) {
    std::vector<OccluderBox> boxes;
    for (MeshRenderer* renderer : root.getComponentsInChildren<MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        GameObject& object = renderer->gameObject();
        if (moves && moves(object)) continue;
        const MeshFilter* filter = object.getComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh || filter->sharedMesh->data().indices.empty()) continue;
        const Mesh& mesh = *filter->sharedMesh;
        const Mat4& m = object.transform().localToWorldMatrix();
        const Vec3 half = (mesh.boundsMax() - mesh.boundsMin()) * 0.5f;
        OccluderBox box;
        box.centre = Vec3(m * Vec4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1.0f));
        box.seeThrough = renderer->sharedMaterial() && renderer->sharedMaterial()->isTransparent();
        for (int i = 0; i < 3; ++i)
            box.halfAxes[i] = Vec3(m[i]) * half[i];
        boxes.push_back(box);
    }
    return boxes;
}

OcclusionBake::Grid OcclusionBake::gridFor(const std::vector<OccluderBox>& boxes, float groundHeight,
                                           float texel) {
    Grid grid;
    grid.groundHeight = groundHeight;
    Vec2 lo(1e30f), hi(-1e30f);
    for (const OccluderBox& box : boxes) {
        Footprint f;
        if (!footprintOf(box, groundHeight, f)) continue;
        const Vec2 extent = glm::abs(f.u) * f.hu + glm::abs(f.v) * f.hv + Vec2(kReach);
        lo = glm::min(lo, f.centre - extent);
        hi = glm::max(hi, f.centre + extent);
    }
    if (lo.x > hi.x) return grid; // nothing stands on the ground
    texel = std::max({texel, (hi.x - lo.x) / 1024.0f, (hi.y - lo.y) / 1024.0f});
    grid.width = std::max(1, int(std::ceil((hi.x - lo.x) / texel)));
    grid.height = std::max(1, int(std::ceil((hi.y - lo.y) / texel)));
    grid.origin = lo;
    grid.size = Vec2(float(grid.width), float(grid.height)) * texel;
    return grid;
}

uint64_t OcclusionBake::hashOf(const std::vector<OccluderBox>& boxes, const Grid& grid) {
    uint64_t h = 0xcbf29ce484222325ull;
    const int32_t dims[2] = {grid.width, grid.height};
    h = mix(h, dims, sizeof dims);
    for (float f : {grid.origin.x, grid.origin.y, grid.size.x, grid.size.y, grid.groundHeight, kReach})
        h = mixFloat(h, f);
    for (const Vec3& travel : grid.sunTravel)
        for (int i = 0; i < 3; ++i)
            h = mixFloat(h, travel[i]);
    for (const OccluderBox& box : boxes) {
        for (int i = 0; i < 3; ++i)
            h = mixFloat(h, box.centre[i]);
        for (const Vec3& a : box.halfAxes)
            for (int i = 0; i < 3; ++i)
                h = mixFloat(h, a[i]);
        h = mix(h, &box.seeThrough, sizeof box.seeThrough);
    }
    return h;
}

std::vector<uint8_t> OcclusionBake::bake(const std::vector<OccluderBox>& boxes, const Grid& grid) {
    const size_t count = size_t(std::max(grid.width, 0)) * size_t(std::max(grid.height, 0));
    std::vector<float> shade(count, 0.0f);
    if (!count) return {};
    const Vec2 texel = grid.size / Vec2(float(grid.width), float(grid.height));
    for (const OccluderBox& box : boxes) {
        Footprint f;
        if (!footprintOf(box, grid.groundHeight, f)) continue;
        // Taller things shade more, up to about half a metre.
        const float strength = std::min(f.top / 0.5f, 1.0f);
        const Vec2 extent = glm::abs(f.u) * f.hu + glm::abs(f.v) * f.hv + Vec2(kReach);
        const int x0 = std::max(0, int(std::floor((f.centre.x - extent.x - grid.origin.x) / texel.x)));
        const int x1 =
            std::min(grid.width - 1, int(std::ceil((f.centre.x + extent.x - grid.origin.x) / texel.x)));
        const int z0 = std::max(0, int(std::floor((f.centre.y - extent.y - grid.origin.y) / texel.y)));
        const int z1 =
            std::min(grid.height - 1, int(std::ceil((f.centre.y + extent.y - grid.origin.y) / texel.y)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p = grid.origin + (Vec2(float(x), float(z)) + 0.5f) * texel - f.centre;
                const Vec2 q(std::abs(glm::dot(p, f.u)) - f.hu, std::abs(glm::dot(p, f.v)) - f.hv);
                const float d = glm::length(glm::max(q, Vec2(0.0f)));
                if (d >= kReach) continue;
                const float k = 1.0f - d / kReach;
                shade[size_t(z) * size_t(grid.width) + size_t(x)] += strength * k * k;
            }
    }
    std::vector<uint8_t> open(count);
    for (size_t i = 0; i < count; ++i)
        open[i] = uint8_t(std::lround(255.0f / (1.0f + 1.6f * shade[i])));
    return open;
}

std::vector<uint8_t> OcclusionBake::bakeDaylight(const std::vector<OccluderBox>& boxes, const Grid& grid) {
    const size_t count = size_t(std::max(grid.width, 0)) * size_t(std::max(grid.height, 0));
    std::vector<uint8_t> daylight(count, 255);
    if (!count) return daylight;
    std::vector<const OccluderBox*> roofs, walls;
    for (const OccluderBox& box : boxes) {
        if (box.seeThrough) continue;
        (isRoof(box, grid.groundHeight) ? roofs : walls).push_back(&box);
        if (isRoof(box, grid.groundHeight)) walls.push_back(&box);
    }
    if (roofs.empty()) return daylight;
    // Rays round about at four heights above the horizon, weighted by how much of the light on an
    // upright surface comes from there.
    struct Ray {
        Vec3 d;
        float weight;
    };
    std::vector<Ray> rays;
    float total = 0.0f;
    for (float elevation : {6.0f, 18.0f, 35.0f, 60.0f})
        for (int i = 0; i < 12; ++i) {
            const float a = glm::radians(float(i) * 30.0f + 15.0f), e = glm::radians(elevation);
            const float w = std::cos(e);
            rays.push_back(
                {Vec3(std::cos(a) * std::cos(e), std::sin(e), std::sin(a) * std::cos(e)) * kDaylightReach,
                 w});
            total += w;
        }
    // Sampled every few texels and spread between them: daylight changes over metres, not texels.
    const Vec2 texel = grid.size / Vec2(float(grid.width), float(grid.height));
    const int sw = (grid.width + kDaylightStep - 1) / kDaylightStep + 1,
              sh = (grid.height + kDaylightStep - 1) / kDaylightStep + 1;
    std::vector<float> samples(size_t(sw) * size_t(sh), 1.0f);
    std::vector<const OccluderBox*> near;
    for (int sz = 0; sz < sh; ++sz)
        for (int sx = 0; sx < sw; ++sx) {
            const Vec2 p = grid.origin + Vec2(float(sx * kDaylightStep), float(sz * kDaylightStep)) * texel;
            const Vec3 from(p.x, grid.groundHeight + kEyeHeight, p.y);
            bool covered = false;
            for (const OccluderBox* roof : roofs)
                if (rayHits(*roof, from, Vec3(0.0f, kDaylightReach, 0.0f)) >= 0.0f) covered = true;
            if (!covered) continue;
            // Only what stands within a ray's reach can stop one.
            near.clear();
            for (const OccluderBox* wall : walls) {
                const float radius = glm::length(wall->halfAxes[0]) + glm::length(wall->halfAxes[1]) +
                                     glm::length(wall->halfAxes[2]);
                if (glm::length(wall->centre - from) <= kDaylightReach + radius) near.push_back(wall);
            }
            float seen = 0.0f;
            for (const Ray& ray : rays) {
                bool blocked = false;
                for (const OccluderBox* wall : near)
                    if (rayHits(*wall, from, ray.d) >= 0.0f) {
                        blocked = true;
                        break;
                    }
                if (!blocked) seen += ray.weight;
            }
            samples[size_t(sz) * size_t(sw) + size_t(sx)] = seen / total;
        }
    for (int z = 0; z < grid.height; ++z)
        for (int x = 0; x < grid.width; ++x) {
            const int sx = x / kDaylightStep, sz = z / kDaylightStep;
            const float fx = float(x % kDaylightStep) / float(kDaylightStep),
                        fz = float(z % kDaylightStep) / float(kDaylightStep);
            auto at = [&](int i, int j) { return samples[size_t(sz + j) * size_t(sw) + size_t(sx + i)]; };
            const float v = (at(0, 0) * (1.0f - fx) + at(1, 0) * fx) * (1.0f - fz) +
                            (at(0, 1) * (1.0f - fx) + at(1, 1) * fx) * fz;
            daylight[size_t(z) * size_t(grid.width) + size_t(x)] = uint8_t(std::lround(255.0f * v));
        }
    return daylight;
}

std::vector<uint8_t> OcclusionBake::bakeSunShadow(const std::vector<OccluderBox>& boxes, const Grid& grid,
                                                  Vec3 travel) {
    const size_t count = size_t(std::max(grid.width, 0)) * size_t(std::max(grid.height, 0));
    std::vector<uint8_t> lit(count, 255);
    if (!count || travel.y > -0.02f) return lit;
    travel = glm::normalize(travel);
    const Vec2 texel = grid.size / Vec2(float(grid.width), float(grid.height));
    std::vector<uint8_t> shade(count, 0);
    // Each box's shadow on the ground is the hull of its corners carried along the light onto the
    // ground; a texel is in it when its centre is inside every edge of that hull.
    for (const OccluderBox& box : boxes) {
        if (box.seeThrough || isRoof(box, grid.groundHeight)) continue;
        Vec2 corners[8];
        Vec2 lo(1e30f), hi(-1e30f);
        float bottom = 1e30f, top = -1e30f;
        for (int c = 0; c < 8; ++c) {
            Vec3 p = box.centre;
            for (int a = 0; a < 3; ++a)
                p += box.halfAxes[a] * ((c >> a) & 1 ? 1.0f : -1.0f);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
            const float along = (p.y - grid.groundHeight) / -travel.y;
            corners[c] = Vec2(p.x + travel.x * along, p.z + travel.z * along);
            lo = glm::min(lo, corners[c]);
            hi = glm::max(hi, corners[c]);
        }
        // Floors, markings and what lies under the ground cast nothing on it.
        if (top - grid.groundHeight < kFlat || bottom < grid.groundHeight - 0.05f) continue;
        // The hull, by the gift-wrapping walk (eight points).
        Vec2 hull[9];
        int n = 0, start = 0;
        for (int c = 1; c < 8; ++c)
            if (corners[c].x < corners[start].x ||
                (corners[c].x == corners[start].x && corners[c].y < corners[start].y))
                start = c;
        int at = start;
        do {
            hull[n++] = corners[at];
            int next = (at + 1) % 8;
            for (int c = 0; c < 8; ++c) {
                const Vec2 a = corners[next] - corners[at], b = corners[c] - corners[at];
                const float cross = a.x * b.y - a.y * b.x;
                if (cross < 0.0f || (cross == 0.0f && glm::dot(b, b) > glm::dot(a, a))) next = c;
            }
            at = next;
        } while (at != start && n < 8);
        if (n < 3) continue;
        const int x0 = std::max(0, int(std::floor((lo.x - grid.origin.x) / texel.x)));
        const int x1 = std::min(grid.width - 1, int(std::ceil((hi.x - grid.origin.x) / texel.x)));
        const int z0 = std::max(0, int(std::floor((lo.y - grid.origin.y) / texel.y)));
        const int z1 = std::min(grid.height - 1, int(std::ceil((hi.y - grid.origin.y) / texel.y)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p = grid.origin + (Vec2(float(x), float(z)) + 0.5f) * texel;
                bool inside = true;
                for (int e = 0; e < n && inside; ++e) {
                    const Vec2 a = hull[(e + 1) % n] - hull[e], b = p - hull[e];
                    inside = a.x * b.y - a.y * b.x >= 0.0f;
                }
                if (inside) shade[size_t(z) * size_t(grid.width) + size_t(x)] = 1;
            }
    }
    // Softened by a box filter three texels wide, along rows and then columns.
    std::vector<float> row(count, 0.0f);
    const int r = 2;
    for (int z = 0; z < grid.height; ++z)
        for (int x = 0; x < grid.width; ++x) {
            int sum = 0, k = 0;
            for (int d = -r; d <= r; ++d)
                if (x + d >= 0 && x + d < grid.width) {
                    sum += shade[size_t(z) * size_t(grid.width) + size_t(x + d)];
                    ++k;
                }
            row[size_t(z) * size_t(grid.width) + size_t(x)] = float(sum) / float(k);
        }
    for (int z = 0; z < grid.height; ++z)
        for (int x = 0; x < grid.width; ++x) {
            float sum = 0.0f;
            int k = 0;
            for (int d = -r; d <= r; ++d)
                if (z + d >= 0 && z + d < grid.height) {
                    sum += row[size_t(z + d) * size_t(grid.width) + size_t(x)];
                    ++k;
                }
            lit[size_t(z) * size_t(grid.width) + size_t(x)] =
                uint8_t(std::lround(255.0f * (1.0f - sum / float(k))));
        }
    return lit;
}

OcclusionBake::Result OcclusionBake::bakeCached(const std::vector<OccluderBox>& boxes, const Grid& grid,
                                                const fs::path& cacheDir) {
    Result result;
    result.grid = grid;
    result.hash = hashOf(boxes, grid);
    Planes planes;
    char name[48];
    std::snprintf(name, sizeof name, "ground-occlusion-%016llx.bin",
                  static_cast<unsigned long long>(result.hash));
    const fs::path file = cacheDir.empty() ? fs::path() : cacheDir / name;
    if (file.empty() || !readCache(file, grid, planes)) {
        planes.open = bake(boxes, grid);
        planes.daylight = bakeDaylight(boxes, grid);
        for (int i = 0; i < 2; ++i)
            planes.sun[i] = bakeSunShadow(boxes, grid, grid.sunTravel[i]);
        result.rebuilt = true;
        if (!file.empty()) writeCache(cacheDir, file, grid, planes);
    }
    result.map = toTexture(planes, grid);
    return result;
}

#include "platform/render/Renderer.h"

#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/Toolchain.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/GroundOcclusion.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sky.h"

#include <algorithm>
#include <cmath>

namespace {

// Headless: nothing to draw on; blits copy CPU pixels so painting code behaves the same.
class NullBackend final : public RenderBackend {
public:
    void drawView(const RenderView&) override {}
    void drawLines(const RenderView&, const std::vector<DebugLineVertex>&) override {}
    void drawOverlay(const DrawList2D&, int, int) override {}
    void blit(const Texture2D& source, RenderTexture& destination) override {
        std::vector<Color32> pixels(size_t(destination.width()) * size_t(destination.height()));
        for (int y = 0; y < destination.height(); ++y)
            for (int x = 0; x < destination.width(); ++x)
                pixels[size_t(y) * size_t(destination.width()) + size_t(x)] = source.getPixel(
                    x * source.width() / destination.width(), y * source.height() / destination.height());
        destination.setPixels(pixels);
        destination.apply();
    }
    void readPixels(RenderTexture&) override {}
    void drawBrush(const Texture2D& brush, RenderTexture& target, const BrushStamp& stamp) override {
        if (!(stamp.size > 0.0f)) return;
        const int w = target.width(), h = target.height();
        // Only the pixels whose centres fall inside the stamp's square, as the card rasterises it.
        const float half = stamp.size * 0.5f;
        const int x0 = std::max(0, int(std::floor((stamp.position.x - half) * float(w)))),
                  x1 = std::min(w - 1, int(std::ceil((stamp.position.x + half) * float(w))));
        const int y0 = std::max(0, int(std::floor((stamp.position.y - half) * float(h)))),
                  y1 = std::min(h - 1, int(std::ceil((stamp.position.y + half) * float(h))));
        if (x0 > x1 || y0 > y1) return;
        Color32* pixels = target.pixelData();
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vec2 uv{(float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h)};
                const Vec2 local = (uv - stamp.position) / stamp.size + Vec2(0.5f);
                if (local.x < 0.0f || local.y < 0.0f || local.x > 1.0f || local.y > 1.0f) continue;
                Color32& p = pixels[size_t(y) * size_t(w) + size_t(x)];
                p = Color32::from(blendBrush(p.toColor(), stamp.color, brush.sample(local).a));
            }
        }
        target.applyRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }
};

// Registries keep each member's slot in the member, so removal is a swap with the last.
template <class T, class Slot> void addTo(std::vector<T*>& list, T& item, Slot slot) {
    if (slot(&item) >= 0) return;
    slot(&item) = int(list.size());
    list.push_back(&item);
}

template <class T, class Slot> void removeFrom(std::vector<T*>& list, T& item, Slot slot) {
    const int index = slot(&item);
    if (index < 0 || index >= int(list.size()) || list[size_t(index)] != &item) return;
    list[size_t(index)] = list.back();
    slot(list[size_t(index)]) = index;
    list.pop_back();
    slot(&item) = -1;
}

struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        for (Vec4& p : planes)
            p /= glm::length(Vec3(p));
    }
    bool sphereVisible(Vec3 centre, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

Color scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

} // namespace

Renderer::Renderer(World& world) : world_(world), backend_(std::make_unique<NullBackend>()) {}

Renderer::~Renderer() = default;

void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    hasGraphics_ = backend != nullptr;
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

void Renderer::blit(const Texture2D& source, RenderTexture& destination) {
    backend_->blit(source, destination);
}

Color blendBrush(Color destination, Color paint, float brushAlpha) {
    const float a = std::clamp(brushAlpha * paint.a, 0.0f, 1.0f);
    return {paint.r * a + destination.r * (1.0f - a), paint.g * a + destination.g * (1.0f - a),
            paint.b * a + destination.b * (1.0f - a), a + destination.a * (1.0f - a)};
}

void Renderer::drawBrush(const Texture2D& brush, RenderTexture& target, const Material& brushMaterial) {
    const Vec4 position = brushMaterial.getVector("_BrushPosition");
    BrushStamp stamp;
    stamp.position = {position.x, position.y};
    stamp.size = brushMaterial.getFloat("_BrushSize");
    stamp.color = brushMaterial.getColor("_PaintColor");
    backend_->drawBrush(brush, target, stamp);
}

Camera* Renderer::mainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_)
        if (!c->targetTexture && (!best || c->depth > best->depth)) best = c;
    return best;
}

void Renderer::add(MeshRenderer& renderer) {
    addTo(renderers_, renderer, [](MeshRenderer* r) -> int& { return r->registryIndex_.index; });
}
void Renderer::remove(MeshRenderer& renderer) {
    removeFrom(renderers_, renderer, [](MeshRenderer* r) -> int& { return r->registryIndex_.index; });
}
void Renderer::add(Light& light) {
    addTo(lights_, light, [](Light* l) -> int& { return l->registryIndex_.index; });
}
void Renderer::remove(Light& light) {
    removeFrom(lights_, light, [](Light* l) -> int& { return l->registryIndex_.index; });
}
void Renderer::add(Camera& camera) {
    addTo(cameras_, camera, [](Camera* c) -> int& { return c->registryIndex_.index; });
}
void Renderer::remove(Camera& camera) {
    removeFrom(cameras_, camera, [](Camera* c) -> int& { return c->registryIndex_.index; });
}

void Renderer::add(Sky& sky) {
    sky_ = &sky;
}
void Renderer::remove(Sky& sky) {
    if (sky_ == &sky) sky_ = nullptr;
}
void Renderer::add(GroundOcclusion& occlusion) {
    occlusion_ = &occlusion;
}
void Renderer::remove(GroundOcclusion& occlusion) {
    if (occlusion_ == &occlusion) occlusion_ = nullptr;
}

const Renderer::FrameStats& Renderer::lastFrame() const {
    // The renderer is never const itself; only this view of it is.
    if (statsPending_) const_cast<Renderer*>(this)->renderFrame(false);
    return stats_;
}

void Renderer::onRender() {
    if (!hasGraphics_) {
        statsPending_ = true;
        backend_->endFrame();
        return;
    }
    renderFrame(true);
}

void Renderer::renderFrame(bool draw) {
    statsPending_ = false;
    stats_ = {};
    // Cameras that draw into textures first, lowest depth first, so the main view can show them.
    for (Camera* camera : cameras_)
        if (camera->targetTexture) {
            RenderTexture& target = *camera->targetTexture;
            collect(*camera, target.width(), target.height(), &target);
            if (draw) backend_->drawView(view_);
        }
    const Screen& screen = world_.system<Screen>();
    if (!draw) {
        if (Camera* main = mainCamera()) {
            collect(*main, screen.width, screen.height, nullptr);
            stats_.lights = int(frameLights_.size());
        }
        return;
    }
    if (Camera* main = mainCamera()) {
        collect(*main, screen.width, screen.height, nullptr);
        stats_.lights = int(frameLights_.size());
        backend_->drawView(view_);
        if (const DebugLines* debug = world_.findSystem<DebugLines>(); debug && !debug->lines().empty()) {
            lineVertices_.clear();
            for (const DebugLines::Line& l : debug->lines()) {
                lineVertices_.push_back({l.from, l.color});
                lineVertices_.push_back({l.to, l.color});
            }
            backend_->drawLines(view_, lineVertices_);
        }
    } else {
        // No camera: the frame is the clear colour (as an empty view of black).
        view_ = {};
        view_.width = screen.width;
        view_.height = screen.height;
        view_.clearColor = Color::black();
        instances_.clear();
        batches_.clear();
        frameLights_.clear();
        view_.instances = &instances_;
        view_.batches = &batches_;
        view_.lights = &frameLights_;
        backend_->drawView(view_);
    }
    if (const UiOverlay* overlay = world_.findSystem<UiOverlay>(); overlay && !overlay->list.commands.empty())
        backend_->drawOverlay(overlay->list, screen.width, screen.height);
    backend_->endFrame();
}

void Renderer::collect(const Camera& camera, int width, int height, RenderTexture* target) {
    const float aspect = height > 0 ? float(width) / float(height) : 1.0f;
    view_ = {};
    view_.camera = &camera;
    view_.target = target;
    view_.width = width;
    view_.height = height;
    view_.view = camera.viewMatrix();
    view_.projection = camera.projectionMatrix(aspect);
    view_.cameraPosition = camera.transform().position();
    view_.clearColor = camera.backgroundColor;
    view_.ambient = ambientColor;
    view_.fog = fog;
    view_.fogColor = fogColor;
    view_.fogStart = fogStart;
    view_.fogEnd = fogEnd;
    view_.quality = quality;
    view_.exposure = exposure * brightness;
    if (sky_) {
        view_.sky = true;
        view_.skyZenith = sky_->zenith;
        view_.skyHorizon = sky_->horizon;
    }
    if (occlusion_ && occlusion_->map && occlusion_->size.x > 0.0f && occlusion_->size.y > 0.0f) {
        view_.occlusion = occlusion_->map.get();
        view_.occlusionRect = Vec4(occlusion_->origin.x, occlusion_->origin.y, 1.0f / occlusion_->size.x,
                                   1.0f / occlusion_->size.y);
        view_.occlusionHeight = Vec2(occlusion_->groundHeight, std::max(occlusion_->fadeHeight, 0.01f));
        view_.occlusionSun = occlusion_->sunWeights;
    }

    const Frustum frustum(view_.projection * view_.view);
    items_.clear();
    for (uint32_t i = 0; i < renderers_.size(); ++i) {
        MeshRenderer& r = *renderers_[i];
        if (!(camera.cullingMask & Layers::mask(r.gameObject().layer()))) continue;
        if (r.lowQualityOnly && quality != RenderQuality::Low) continue;
        MeshFilter* filter = r.filter();
        if (!filter || !filter->sharedMesh || filter->sharedMesh->data().indices.empty()) continue;
        const Mat4& model = r.transform().localToWorldMatrix();
        const Vec3 axisScales2(glm::dot(Vec3(model[0]), Vec3(model[0])),
                               glm::dot(Vec3(model[1]), Vec3(model[1])),
                               glm::dot(Vec3(model[2]), Vec3(model[2])));
        const Vec3 centre = Vec3(model * Vec4(filter->sharedMesh->boundsCenter(), 1.0f));
        const float scale = std::sqrt(std::max({axisScales2.x, axisScales2.y, axisScales2.z}));
        if (!frustum.sphereVisible(centre, filter->sharedMesh->boundsRadius() * scale)) continue;
        const Mesh& mesh = meshAtQuality(*filter->sharedMesh, axisScales2);
        static const Material kDefault;
        const Material* material = r.sharedMaterial_ ? r.sharedMaterial_.get() : &kDefault;
        // A painted surface ("_PaintTex", see MeshPainter) shows its paint instead of its main texture.
        const Texture2D* texture = material->mainTexture().get();
        if (const Texture2D* paint = material->paintTexture()) texture = paint;
        const bool transparent = material->isTransparent();
        const float distance = glm::length(centre - view_.cameraPosition);
        uint64_t key;
        if (transparent) {
            // Farthest first: larger distances give smaller keys.
            key = (uint64_t(1) << 63) | (uint64_t(~std::bit_cast<uint32_t>(distance)) << 16);
        } else {
            // Mesh, texture, then nearest first: the depth test then skips shading hidden pixels,
            // which is most of the cost on a software renderer. Ids are folded to 19 and 20 bits; a clash
            // only splits a batch, never merges two.
            const uint64_t near = uint64_t(std::min(distance * 64.0f, float((1 << 23) - 1)));
            key = ((mesh.id() & 0x7ffffull) << 43) | (((texture ? texture->id() : 0) & 0xfffffull) << 23) |
                  near;
            // What casts no shadow comes after the rest, in batches of its own.
            if (!r.castShadows) key |= uint64_t(1) << 62;
        }
        items_.push_back({key, i, distance, &mesh, texture, material, &model, r.castShadows});
    }
    std::sort(items_.begin(), items_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });

    instances_.clear();
    batches_.clear();
    for (const DrawItem& item : items_) {
        const Mat4& m = *item.model;
        RenderInstance instance;
        instance.modelRows[0] = Vec4(m[0][0], m[1][0], m[2][0], m[3][0]);
        instance.modelRows[1] = Vec4(m[0][1], m[1][1], m[2][1], m[3][1]);
        instance.modelRows[2] = Vec4(m[0][2], m[1][2], m[2][2], m[3][2]);
        instance.color = item.material->color();
        instance.emission = item.material->emission();
        instance.uvScaleOffset = Vec4(item.material->mainTextureScale, item.material->mainTextureOffset);
        const bool transparent = (item.key >> 63) != 0;
        if (batches_.empty() || batches_.back().mesh != item.mesh ||
            batches_.back().texture != item.texture || batches_.back().transparent != transparent ||
            batches_.back().castShadows != item.castShadows)
            batches_.push_back({item.mesh, item.texture, transparent, item.castShadows,
                                uint32_t(instances_.size()), 0, item.distance});
        ++batches_.back().instanceCount;
        instances_.push_back(instance);
    }
    // The opaque batches in the order of their nearest objects too: what stands in front is drawn
    // before what it hides, so the hidden pixels fail the depth test instead of being shaded.
    const auto opaqueEnd = std::partition_point(batches_.begin(), batches_.end(),
                                                [](const RenderBatch& b) { return !b.transparent; });
    std::stable_sort(batches_.begin(), opaqueEnd,
                     [](const RenderBatch& a, const RenderBatch& b) { return a.nearest < b.nearest; });
    gatherLights(view_.cameraPosition);
    view_.instances = &instances_;
    view_.batches = &batches_;
    view_.lights = &frameLights_;
    ++stats_.views;
    stats_.visibleObjects += int(items_.size());
    stats_.batches += int(batches_.size());
}

const Mesh& Renderer::meshAtQuality(const Mesh& mesh, Vec3 axisScales2) {
    constexpr float kCell = 1.0f; // world units: the light's falloff is smooth over this
    constexpr int kMaxCells = 24;
    static const std::shared_ptr<Mesh> box = primitives::shared(PrimitiveType::Box);
    if (quality != RenderQuality::Low || &mesh != box.get()) return mesh;
    if (std::max({axisScales2.x, axisScales2.y, axisScales2.z}) <= kCell * kCell) return mesh;
    int cells[3];
    for (int axis = 0; axis < 3; ++axis)
        cells[axis] = std::clamp(int(std::ceil(std::sqrt(axisScales2[axis]) / kCell)), 1, kMaxCells);
    // The split box has the shared box's bounds, so culling with the shared one stands.
    std::shared_ptr<Mesh>& split =
        cellBoxes_[uint32_t(cells[0]) | uint32_t(cells[1]) << 8 | uint32_t(cells[2]) << 16];
    if (!split)
        split =
            std::make_shared<Mesh>(primitives::box(Vec3(1.0f), cells[0], cells[1], cells[2]), "Box in cells");
    return *split;
}

void Renderer::gatherLights(Vec3 cameraPosition) {
    frameLights_.clear();
    for (Light* light : lights_) {
        if (light->intensity <= 0.0f) continue;
        RenderLight l;
        l.directional = light->type == LightType::Directional;
        l.positionOrDirection = l.directional ? light->transform().forward() : light->transform().position();
        l.color = scaled(light->color, light->intensity);
        l.range = std::max(light->range, 0.001f);
        frameLights_.push_back(l);
    }
    if (int(frameLights_.size()) <= kMaxLights) return;
    // Directional lights first, then the point lights whose reach comes closest to the camera.
    auto reach = [&](const RenderLight& l) {
        return l.directional ? -1e30f : glm::length(l.positionOrDirection - cameraPosition) - l.range;
    };
    std::partial_sort(frameLights_.begin(), frameLights_.begin() + kMaxLights, frameLights_.end(),
                      [&](const RenderLight& a, const RenderLight& b) { return reach(a) < reach(b); });
    frameLights_.resize(kMaxLights);
}

#include "cleaning/MeshPainter.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

void MeshPainter::start() {
    Material* brush = paintMaterial.get();
    if (!brush) return;
    brush->setTexture("_BrushTex", brushTexture);
    brush->setColor("_PaintColor", paintColor);
    brush->setFloat("_BrushSize", brushSize);
}

void MeshPainter::update() {
    if (world().system<Input>().pointerHeld()) Paint();
}

void MeshPainter::Paint() {
    RenderTexture* paint = paintTexture.get();
    if (!paint) return;
    Renderer& renderer = world().system<Renderer>();
    // The temporary copy: same size, no depth, kept for the next stroke instead of made anew.
    if (!scratch_ || scratch_->width() != paint->width() || scratch_->height() != paint->height())
        scratch_ = std::make_shared<RenderTexture>(paint->width(), paint->height(), false);
    renderer.blit(*paint, *scratch_);

    std::optional<RaycastHit> hit;
    if (Camera* camera = mainCamera.get())
        hit = world().system<Physics>().raycast(
            camera->screenPointToRay(world().system<Input>().pointerPosition()));
    Vec2 uv{0.0f};
    const auto* collider = hit ? dynamic_cast<const MeshCollider*>(hit->collider.get()) : nullptr;
    if (collider && paintMaterial && GetUVCoordinates(*hit, collider, uv)) {
        paintMaterial->setVector("_BrushPosition", Vec4(uv.x, uv.y, 0.0f, 0.0f));
        paintMaterial->setFloat("_BrushSize", brushSize);
        paintMaterial->setColor("_PaintColor", paintColor);
        const std::shared_ptr<Texture2D> shape =
            brushTexture ? brushTexture : paintMaterial->getTexture("_BrushTex");
        if (shape) {
            renderer.drawBrush(*shape, *scratch_, *paintMaterial);
            renderer.blit(*scratch_, *paint);
        }
    }
    if (MeshRenderer* surface = gameObject().getComponent<MeshRenderer>())
        surface->material().setTexture("_PaintTex", paintTexture);
}

bool MeshPainter::GetUVCoordinates(const RaycastHit& hit, const MeshCollider* meshCollider, Vec2& uv) {
    uv = Vec2(0.0f);
    if (!meshCollider) return false;
    const MeshData& mesh = meshCollider->mesh();
    // The same vertex index reads both arrays below, so their sizes must match.
    if (mesh.indices.empty() || mesh.uvs.size() != mesh.positions.size()) return false;
    // Mesh positions are in the collider's local space, so the hit point is brought there before
    // comparing.
    const Vec3 p = meshCollider->transform().inverseTransformPoint(hit.point);
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
        const Vec3 w = BarycentricCoordinate(p, mesh.positions[ia], mesh.positions[ib], mesh.positions[ic]);
        // (u, v, w) weigh a, b and c; the first triangle whose projection holds the point wins.
        // Written as "not all at least 0" so a degenerate triangle's NaN weights are refused too.
        if (!(w.z >= 0.0f && w.x >= 0.0f && w.y >= 0.0f)) continue;
        uv = mesh.uvs[ia] * w.x + mesh.uvs[ib] * w.y + mesh.uvs[ic] * w.z;
        return true;
    }
    return false;
}

// Solves p - a = v * e0 + w * e1 by dot products, which ignores any offset from the triangle's
// plane. With a (0,0,0), b (1,0,0), c (0,1,0) and p (0.25,0.5,0), den is 1, v is 0.25 and w is
// 0.5, giving (0.25, 0.25, 0.5). A negative weight means p projects outside the triangle.
Vec3 MeshPainter::BarycentricCoordinate(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 e0 = b - a, e1 = c - a, e2 = p - a;
    const float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d11 = glm::dot(e1, e1);
    const float d20 = glm::dot(e2, e0), d21 = glm::dot(e2, e1);
    const float den = d00 * d11 - d01 * d01;
    const float v = (d11 * d20 - d01 * d21) / den;
    const float w = (d00 * d21 - d01 * d20) / den;
    return {1.0f - v - w, v, w};
}

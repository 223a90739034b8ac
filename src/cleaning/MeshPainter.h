// MeshPainter.h — paints on a mesh under the pointer: while the primary pointer is held, a brush
// stamp goes into a render texture on the graphics card at the touched point's texture
// coordinate, found from the hit triangle itself; the mesh shows that texture as "_PaintTex".
// Without a window the same stamps are laid on the texture's CPU pixels.
#pragma once
#include "platform/Component.h"

#include <memory>

class Camera;
class Material;
class MeshCollider;
class RenderTexture;
class Texture2D;
struct RaycastHit;

class MeshPainter : public Component {
public:
    // Settings (from the scene)
    Ref<Camera> mainCamera;                      // camera through which the pointer is cast
    std::shared_ptr<RenderTexture> paintTexture; // accumulated paint
    std::shared_ptr<Material> paintMaterial;     // brush material whose shader stamps the brush
    std::shared_ptr<Texture2D> brushTexture;     // brush shape (its alpha)
    Color paintColor{1.0f, 0.0f, 0.0f, 1.0f};    // paint colour
    float brushSize = 0.1f;                      // side of a stamp, texture-coordinate units

    void Paint();
    // The texture coordinate of a hit on a mesh collider, from the first triangle (in index order)
    // whose projection holds the hit point; false when none does.
    static bool GetUVCoordinates(const RaycastHit& hit, const MeshCollider* meshCollider, Vec2& uv);
    static Vec3 BarycentricCoordinate(Vec3 p, Vec3 a, Vec3 b, Vec3 c);

    FIELDS(MeshPainter, mainCamera, paintColor, brushSize)
    BINDABLE(MeshPainter, Paint)

protected:
    void start() override;
    void update() override;

private:
    std::shared_ptr<RenderTexture> scratch_; // the temporary copy, kept between strokes
};

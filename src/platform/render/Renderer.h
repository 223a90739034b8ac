// Renderer.h — draws the frame: every enabled camera with a target texture into its texture, then
// the main camera (highest enabled depth) to the screen, then debug lines and the UI overlay.
// Renderers sharing mesh, texture and blending are drawn as one instanced batch. Without a window
// the back end is the null one: the same collection and counting runs, nothing is drawn.
#pragma once
#include "platform/Math.h"
#include "platform/WorldSystem.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class Camera;
class GroundOcclusion;
class Light;
class Sky;
class Material;
class Mesh;
class MeshRenderer;
class RenderTexture;
class Texture2D;
class World;
struct DrawList2D;

// One object of a batch as the graphics card gets it: the model matrix's top three rows, colour,
// emission and texture placement.
struct RenderInstance {
    Vec4 modelRows[3];
    Color color;
    Color emission;
    Vec4 uvScaleOffset;
};

struct RenderBatch {
    const Mesh* mesh = nullptr;
    const Texture2D* texture = nullptr; // null: flat colour
    bool transparent = false;
    bool castShadows = true;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
    float nearest = 0.0f; // distance from the camera to the centre of the batch's nearest object
};

struct RenderLight {
    bool directional = false;
    Vec3 positionOrDirection{0.0f}; // point: world position; directional: the way the light travels
    Color color;                    // colour times intensity
    float range = 0.0f;
};

// How much the back end draws: low is the frame a software rasteriser keeps at 60 per second; high
// adds the sun's shadow map, the occlusion baked on the ground and multisampled edges.
enum class RenderQuality { Low, High };

// Everything one camera's view needs, gathered by the renderer and handed to the back end.
struct RenderView {
    const Camera* camera = nullptr;
    RenderTexture* target = nullptr; // null: the screen
    int width = 0, height = 0;       // pixels
    Mat4 view{1.0f}, projection{1.0f};
    Vec3 cameraPosition{0.0f};
    Color clearColor;
    Color ambient;
    bool fog = false;
    Color fogColor;
    float fogStart = 0.0f, fogEnd = 0.0f;
    RenderQuality quality = RenderQuality::Low;
    float exposure = 1.0f; // scene light times this before the tone map
    // The sky drawn where nothing else is (instead of the clear colour), lit by the first
    // directional light, which is the sun.
    bool sky = false;
    Color skyZenith, skyHorizon;
    // Baked ground occlusion (see GroundOcclusion.h); null: none.
    const Texture2D* occlusion = nullptr;
    Vec4 occlusionRect{0.0f};      // x0, z0, 1 / width, 1 / depth
    Vec2 occlusionHeight{0.0f};    // ground height, fade height
    Vec2 occlusionSun{1.0f, 0.0f}; // weights of the two baked sun shadows
    const std::vector<RenderInstance>* instances = nullptr;
    const std::vector<RenderBatch>* batches = nullptr; // opaque first, then transparent back to front
    const std::vector<RenderLight>* lights = nullptr;
};

// One brush stamp of a painter: the brush's alpha, times the colour's, laid over a render texture
// in a square of `size` (texture-coordinate units, 0..1 of the width and height) centred on
// `position`. Drawn with the colour blended over what is there (alpha over alpha as well).
struct BrushStamp {
    Vec2 position{0.0f}; // texture coordinate of the centre
    float size = 0.1f;   // side of the square, texture-coordinate units; 0 or less draws nothing
    Color color;         // paint colour; its alpha scales the brush's
};

// The stamp's result at one pixel, as the graphics card's blending computes it.
Color blendBrush(Color destination, Color paint, float brushAlpha);

struct DebugLineVertex {
    Vec3 position;
    Color color;
};

// The graphics back end; the null one (no window) draws nothing and copies blits on the CPU.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void drawView(const RenderView& view) = 0;
    virtual void drawLines(const RenderView& view, const std::vector<DebugLineVertex>& vertices) = 0;
    virtual void drawOverlay(const DrawList2D& list, int width, int height) = 0;
    virtual void blit(const Texture2D& source, RenderTexture& destination) = 0;
    // Copies a render texture's image into its CPU pixels.
    virtual void readPixels(RenderTexture& texture) = 0;
    // Lays one brush stamp over `target` (the null back end does it on the CPU pixels).
    virtual void drawBrush(const Texture2D& brush, RenderTexture& target, const BrushStamp& stamp) = 0;
    virtual void endFrame() {}
};

class Renderer final : public WorldSystem {
public:
    explicit Renderer(World& world);
    ~Renderer() override;

    // Scene-wide settings
    Color ambientColor = Color{0.16f, 0.16f, 0.18f, 1.0f}; // light every surface gets; lights add to it
    bool fog = false;
    Color fogColor = Color::fromHex(0x1a1d22);
    float fogStart = 20.0f; // world units from the camera
    float fogEnd = 80.0f;
    static constexpr int kMaxLights = 8;        // brightest-first per view beyond this many
    RenderQuality quality = RenderQuality::Low; // chosen with the window (see Window::Options)
    float exposure = 0.8f;                      // light to the tone map; 1 keeps mid-grey a little bright
    float brightness = 1.0f;                    // the player's setting, times the exposure

    // What the last frame drew. Without graphics nothing is drawn and nothing is prepared: the
    // count is made when asked, from the scene as it stands then.
    struct FrameStats {
        int views = 0;
        int visibleObjects = 0; // after culling, summed over views
        int batches = 0;
        int lights = 0; // in the main view
    };
    const FrameStats& lastFrame() const;

    // The graphics back end; a window installs the OpenGL one.
    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }
    bool hasGraphics() const { return hasGraphics_; }
    // What is posed only to be seen (figures' limbs) is posed even without graphics: a recorded
    // run and its replay pose alike, whether either has a window.
    bool posesWithoutGraphics = false;
    bool poses() const { return hasGraphics_ || posesWithoutGraphics; }

    // Copies `source` into `destination` (resized to fit).
    void blit(const Texture2D& source, RenderTexture& destination);
    void readPixels(RenderTexture& texture) { backend_->readPixels(texture); }
    // Draws `brush` into `target` through a brush material: its "_BrushPosition" (x, y: texture
    // coordinate of the centre), "_BrushSize" (side, texture-coordinate units) and "_PaintColor".
    void drawBrush(const Texture2D& brush, RenderTexture& target, const Material& brushMaterial);

    // The camera that draws the frame: the enabled one with the highest depth and no target texture.
    Camera* mainCamera() const;
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }

    // Registration by the components themselves when enabled and disabled.
    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    void add(Light& light);
    void remove(Light& light);
    void add(Camera& camera);
    void remove(Camera& camera);
    // One sky and one ground occlusion at a time: the last enabled is used.
    void add(Sky& sky);
    void remove(Sky& sky);
    void add(GroundOcclusion& occlusion);
    void remove(GroundOcclusion& occlusion);
    const GroundOcclusion* groundOcclusion() const { return occlusion_; }

    void onRender() override;
    int frameOrder() const override { return 1000; }

private:
    struct DrawItem {
        uint64_t key;    // batch order: transparency, mesh, texture (or distance for transparent)
        uint32_t object; // index in renderers_
        float distance;  // to the camera, for back-to-front order
        const Mesh* mesh;
        const Texture2D* texture;
        const Material* material;
        const Mat4* model;
        bool castShadows;
    };
    // Gathers every view of the frame and, when `draw`, hands each to the back end.
    void renderFrame(bool draw);
    void collect(const Camera& camera, int width, int height, RenderTexture* target);
    void gatherLights(Vec3 cameraPosition);
    // At low quality the point lights are worked out per vertex: a box larger than a cell is
    // drawn with its faces split into cells so the light still falls off across it.
    // `axisScales2`: the squared lengths of the object's axes in the world.
    const Mesh& meshAtQuality(const Mesh& mesh, Vec3 axisScales2);

    World& world_;
    std::unique_ptr<RenderBackend> backend_;
    bool hasGraphics_ = false;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
    Sky* sky_ = nullptr;
    GroundOcclusion* occlusion_ = nullptr;

    std::unordered_map<uint32_t, std::shared_ptr<Mesh>> cellBoxes_; // by cells along x, y, z

    // Per-frame scratch, kept to avoid allocating each frame
    std::vector<DrawItem> items_;
    std::vector<RenderInstance> instances_;
    std::vector<RenderBatch> batches_;
    std::vector<RenderLight> frameLights_;
    std::vector<DebugLineVertex> lineVertices_;
    RenderView view_;
    FrameStats stats_;
    bool statsPending_ = false; // a frame went by without graphics: stats_ is counted on demand
};

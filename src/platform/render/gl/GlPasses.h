// GlPasses.h — the passes the OpenGL back end draws a frame with, one file each:
//   ShadowPass  the sun's depth from above (high quality, outside)      ShadowPass.cpp
//   LitPass     meshes with their lights, shadow, occlusion and fog      LitPass.cpp
//   SkyPass     the sky gradient and the sun where nothing was drawn     SkyPass.cpp
//   PostPass    the frame's edges smoothed onto the screen               PostPass.cpp
//   LinePass    debug lines                                              LinePass.cpp
//   OverlayPass the UI                                                   OverlayPass.cpp
//   CopyPass    blits, brush stamps and read-backs of render textures    CopyPass.cpp
// Each builds its programs from the shader files when created and reports false when it cannot.
#pragma once
#include "platform/render/gl/GlResources.h"

#include <unordered_map>

struct DrawList2D;
struct BrushStamp;

namespace glr {

// Colour math the passes share with the shaders (common.glsl).
float srgbToLinear(float c);
Vec3 srgbToLinear(Color c);
// The scene light that shows as `shown` on screen through the filmic curve at `exposure`.
Vec3 lightShownAs(Color shown, float exposure);
// The first directional light of the view (the sun), or null.
const RenderLight* sunOf(const RenderView& view);

class ShadowPass {
public:
    static constexpr int kSize = 1024;
    ~ShadowPass();
    bool create(Resources& resources);
    // Draws the depth of the view's opaque batches as the sun sees them round the camera; false
    // when the view has no sun. `shadowMatrix` maps world positions to the map's [0,1] cube.
    bool render(const RenderView& view, Mat4& shadowMatrix);
    GLuint depthTexture() const { return depth_; }

private:
    Resources* resources_ = nullptr;
    GLuint program_ = 0, framebuffer_ = 0, depth_ = 0;
    GLint lightViewProjection_ = -1;
};

// What a lit draw adds to the view beyond its own data.
struct LitFrame {
    bool encode = true;   // the shader writes sRGB values (the target does not encode)
    GLuint shadowMap = 0; // 0: no shadows
    Mat4 shadowMatrix{1.0f};
    GLuint occlusion = 0; // 0: no ground occlusion
    // Low quality: point lights summed per vertex, textures filtered within their nearest mip level.
    bool low = false;
};

class LitPass {
public:
    ~LitPass();
    bool create(Resources& resources);
    // Draws the view's opaque batches, or its transparent ones (back to front, blended).
    void draw(const RenderView& view, const LitFrame& frame, bool transparent);

private:
    struct Program {
        GLuint program = 0;
        bool tried = false;
        GLint viewProjection = -1, ambient = -1, camera = -1, lightPosition = -1, lightColor = -1, fog = -1,
              fogColor = -1, texture = -1, exposure = -1, shadowMatrix = -1, shadowMap = -1, shadowTexel = -1,
              occlusion = -1, occlusionRect = -1, occlusionHeight = -1, occlusionSun = -1;
    };
    const Program* program(int directional, int point, bool shadows, bool occlusion, bool encode, bool fog,
                           bool low, bool textured);
    // A sampler that filters `texture` within its nearest mip level; 0 where that saves nothing.
    GLuint nearestLevelSampler(const Texture2D& texture);
    Resources* resources_ = nullptr;
    std::unordered_map<uint32_t, Program> programs_;
    std::unordered_map<uint32_t, GLuint> samplers_; // by wrap
};

class SkyPass {
public:
    ~SkyPass();
    bool create(Resources& resources);
    // Over the pixels still at the far plane of the bound target.
    void draw(const RenderView& view, bool encode);

private:
    Resources* resources_ = nullptr;
    GLuint program_ = 0;
    struct Uniforms {
        GLint inverseViewProjection = -1, zenith = -1, horizon = -1, toSun = -1, sunColor = -1, exposure = -1,
              depth = -1, encode = -1;
    } uniforms_;
};

class PostPass {
public:
    ~PostPass();
    // `edgeFilter`: smooth edges with the filter instead of multisampling (software rasterisers).
    bool create(Resources& resources, bool edgeFilter);
    // Binds the frame (multisampled where the card can, unless filtered) at the screen's size;
    // what is drawn into it is tone-mapped and encoded already.
    void begin(int width, int height);
    // Resolves the samples, or filters the frame, onto the screen.
    void finish(int width, int height);
    int samples() const { return samples_; }

private:
    void release();
    Resources* resources_ = nullptr;
    bool edgeFilter_ = false;
    GLuint program_ = 0; // the edge filter
    GLint frameUniform_ = -1, texelUniform_ = -1, depthUniform_ = -1;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0, texture_ = 0; // texture_: the filtered frame
    GLuint resolveFramebuffer_ = 0, resolveColor_ = 0; // only for a screen the samples cannot resolve to
#ifdef __EMSCRIPTEN__
    // A browser's canvas never takes a multisampled blit of another format (and says so in its
    // console on every try), so the frame goes through the resolved copy from the start.
    bool throughCopy_ = true;
#else
    bool throughCopy_ = false;
#endif
    int width_ = 0, height_ = 0, samples_ = 0, maxSamples_ = 0;
};

class LinePass {
public:
    ~LinePass();
    bool create(Resources& resources);
    void draw(const RenderView& view, const std::vector<DebugLineVertex>& vertices);

private:
    GLuint program_ = 0, vao_ = 0, buffer_ = 0;
    GLint viewProjection_ = -1;
    size_t capacity_ = 0;
};

class OverlayPass {
public:
    ~OverlayPass();
    bool create(Resources& resources);
    void draw(const DrawList2D& list, int width, int height);

private:
    enum Mode { Flat, Textured, TexturedEncoded, Coverage, kModes };
    // A sampler reading a colour texture's sRGB texels as stored, with the texture's own filters
    // and wrap; 0 when the card cannot skip the decoding.
    GLuint rawSampler(const Texture2D& texture);
    Resources* resources_ = nullptr;
    GLuint programs_[kModes] = {};
    GLint screen_[kModes] = {-1, -1, -1, -1}, texture_[kModes] = {-1, -1, -1, -1};
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
    size_t vertexCapacity_ = 0, indexCapacity_ = 0;
    bool skipsDecoding_ = false;
    std::unordered_map<uint32_t, GLuint> rawSamplers_; // by wrap and filters
};

class CopyPass {
public:
    ~CopyPass();
    bool create(Resources& resources);
    void blit(const Texture2D& source, RenderTexture& destination);
    void brush(const Texture2D& brush, RenderTexture& target, const BrushStamp& stamp);
    void readPixels(RenderTexture& texture);

private:
    Resources* resources_ = nullptr;
    GLuint blit_ = 0, brush_ = 0;
    GLint blitTexture_ = -1, blitEncode_ = -1, blitDepth_ = -1;
    GLint brushTexture_ = -1, brushPosition_ = -1, brushSize_ = -1, brushColor_ = -1, brushDepth_ = -1;
};

} // namespace glr

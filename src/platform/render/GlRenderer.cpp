#include "platform/render/GlRenderer.h"

#include "platform/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShaderFiles.h"
#include "platform/render/gl/GlPasses.h"

#include <string>

struct GlRenderer::State {
    explicit State(const std::filesystem::path& shaderDir) : resources(shaderDir) {}
    glr::Resources resources; // first in, last out: the passes draw with it
    glr::ShadowPass shadow;
    glr::LitPass lit;
    glr::SkyPass sky;
    glr::PostPass post;
    glr::LinePass lines;
    glr::OverlayPass overlay;
    glr::CopyPass copy;
    bool screenEncodes = false; // the window's buffer is sRGB: GL_FRAMEBUFFER_SRGB encodes for us
    uint64_t frame = 1;
    bool errorReported = false;
};

namespace {
#ifdef __EMSCRIPTEN__
constexpr bool kSrgbTargetsEncode = true;
#else
constexpr bool kSrgbTargetsEncode = false; // with GL_FRAMEBUFFER_SRGB off, as the renderer keeps it
#endif
} // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::create(const std::filesystem::path& shaderDir,
                                               bool softwareRasteriser) {
    if (const std::vector<std::string> missing = ShaderFiles::missing(shaderDir); !missing.empty()) {
        Log::error("Shader file '" + (shaderDir / missing.front()).string() + "' is missing (" +
                   std::to_string(missing.size()) + " of " + std::to_string(ShaderFiles::required().size()) +
                   " missing)");
        return nullptr;
    }
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    renderer->state_ = std::make_unique<State>(shaderDir);
    State& s = *renderer->state_;
    if (!s.lit.create(s.resources) || !s.sky.create(s.resources) || !s.shadow.create(s.resources) ||
        !s.post.create(s.resources, softwareRasteriser) || !s.lines.create(s.resources) ||
        !s.overlay.create(s.resources) || !s.copy.create(s.resources))
        return nullptr;
    GLint encoding = GL_LINEAR;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT,
                                            GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
    gl::GetError(); // a driver that cannot answer leaves the shaders to encode
    s.screenEncodes = encoding == GL_SRGB;
    Log::info(std::string("The screen's sRGB encoding is done by ") +
              (s.screenEncodes ? "the card" : "the shaders"));
    return renderer;
}

void GlRenderer::drawView(const RenderView& view) {
    State& s = *state_;
    // Every view tone-maps as it draws; high quality draws into a frame of its own, whose edges are
    // smoothed onto the screen at the end.
    const bool high = view.quality == RenderQuality::High && !view.target;
    glr::LitFrame frame;
    frame.low = view.quality == RenderQuality::Low;
    // Render textures and the frame of high quality store the shaders' sRGB values; the screen
    // encodes when it can. OpenGL ES (WebGL 2) always encodes what is written to an sRGB texture,
    // so the shaders must not.
    const bool cardEncodes = !view.target && !high && s.screenEncodes;
    frame.encode = !cardEncodes && !(view.target && kSrgbTargetsEncode && view.target->colorData);
    const bool drawsSomething = view.batches && !view.batches->empty();
    if (drawsSomething) s.resources.useInstances(view.target ? view.target->id() : 0, *view.instances);
    if (high && drawsSomething && s.shadow.render(view, frame.shadowMatrix))
        frame.shadowMap = s.shadow.depthTexture();
    if (!view.target && view.occlusion) frame.occlusion = s.resources.texture(view.occlusion);

    if (high) {
        s.post.begin(view.width, view.height);
    } else {
        GLuint framebuffer = 0;
        if (view.target) framebuffer = s.resources.renderTarget(*view.target).framebuffer;
        gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl::Viewport(0, 0, view.width, view.height);
    }
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
    // The sky covers every pixel the scene leaves empty: only the depth needs clearing then.
    gl::Clear(view.sky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cardEncodes) gl::Enable(GL_FRAMEBUFFER_SRGB);
    if (drawsSomething) s.lit.draw(view, frame, false);
    if (view.sky) s.sky.draw(view, frame.encode);
    if (drawsSomething) s.lit.draw(view, frame, true);
    gl::Disable(GL_DEPTH_TEST);
    if (high) s.post.finish(view.width, view.height);
    // The UI and debug lines blend as sRGB values, as their colours were picked. (Only a screen that
    // encodes had it on: OpenGL ES has no such switch.)
    if (cardEncodes) gl::Disable(GL_FRAMEBUFFER_SRGB);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::drawLines(const RenderView& view, const std::vector<DebugLineVertex>& vertices) {
    state_->lines.draw(view, vertices);
}

void GlRenderer::drawOverlay(const DrawList2D& list, int width, int height) {
    state_->overlay.draw(list, width, height);
}

void GlRenderer::blit(const Texture2D& source, RenderTexture& destination) {
    state_->copy.blit(source, destination);
}

void GlRenderer::drawBrush(const Texture2D& brush, RenderTexture& target, const BrushStamp& stamp) {
    state_->copy.brush(brush, target, stamp);
}

void GlRenderer::readPixels(RenderTexture& texture) {
    state_->copy.readPixels(texture);
}

void GlRenderer::endFrame() {
    State& s = *state_;
    if (s.frame % 120 == 0) {
        s.resources.evictUnused();
        // Checked now and then, not per call: a driver error is a bug to hear about once.
        if (const GLenum error = gl::GetError(); error != GL_NO_ERROR && !s.errorReported) {
            s.errorReported = true;
            Log::error("OpenGL error " + std::to_string(error) + " while drawing");
        }
    }
    ++s.frame;
}

// The copy pass: a texture into a render texture, a brush stamp over one, and reading one back.
#include "platform/render/gl/GlPasses.h"

#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace glr {

CopyPass::~CopyPass() {
    for (GLuint p : {blit_, brush_})
        if (p) gl::DeleteProgram(p);
}

bool CopyPass::create(Resources& resources) {
    resources_ = &resources;
    blit_ = buildProgram(resources.shaderDir(), "fullscreen.vert", "blit.frag");
    brush_ = buildProgram(resources.shaderDir(), "fullscreen.vert", "brush.frag");
    if (!blit_ || !brush_) return false;
    blitTexture_ = gl::GetUniformLocation(blit_, "uTexture");
    blitEncode_ = gl::GetUniformLocation(blit_, "uEncode");
    blitDepth_ = gl::GetUniformLocation(blit_, "uDepth");
    brushTexture_ = gl::GetUniformLocation(brush_, "uBrush");
    brushPosition_ = gl::GetUniformLocation(brush_, "uPosition");
    brushSize_ = gl::GetUniformLocation(brush_, "uSize");
    brushColor_ = gl::GetUniformLocation(brush_, "uColor");
    brushDepth_ = gl::GetUniformLocation(brush_, "uDepth");
    return true;
}

void CopyPass::blit(const Texture2D& source, RenderTexture& destination) {
    bool srgb = false;
    const GLuint texture = resources_->texture(&source, &srgb);
    GpuTexture& target = resources_->renderTarget(destination);
    gl::BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl::Viewport(0, 0, destination.width(), destination.height());
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_SCISSOR_TEST);
    gl::UseProgram(blit_);
    gl::Uniform1i(blitTexture_, 0);
    // Values stay as stored: decoded on sampling, encoded again when the target stores sRGB too.
    gl::Uniform1i(blitEncode_, srgb && target.srgb ? 1 : 0);
    gl::Uniform1f(blitDepth_, 0.0f);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::BindVertexArray(resources_->emptyVao());
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void CopyPass::brush(const Texture2D& brush, RenderTexture& target, const BrushStamp& stamp) {
    if (!(stamp.size > 0.0f)) return;
    const GLuint texture = resources_->texture(&brush);
    GpuTexture& destination = resources_->renderTarget(target);
    gl::BindFramebuffer(GL_FRAMEBUFFER, destination.framebuffer);
    gl::Viewport(0, 0, target.width(), target.height());
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::UseProgram(brush_);
    gl::Uniform1i(brushTexture_, 0);
    gl::Uniform2f(brushPosition_, stamp.position.x, stamp.position.y);
    gl::Uniform1f(brushSize_, stamp.size);
    gl::Uniform1f(brushDepth_, 0.0f);
    const float color[4] = {stamp.color.r, stamp.color.g, stamp.color.b, stamp.color.a};
    gl::Uniform4fv(brushColor_, 1, color);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::BindVertexArray(resources_->emptyVao());
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void CopyPass::readPixels(RenderTexture& texture) {
    GpuTexture& target = resources_->renderTarget(texture);
    std::vector<Color32> pixels(size_t(texture.width()) * size_t(texture.height()));
    gl::BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl::ReadPixels(0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    texture.setPixels(pixels);
    texture.apply();
    target.version = texture.version(); // the CPU copy matches the card: no upload back
}

} // namespace glr

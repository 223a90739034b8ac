// The post pass of high quality: the frame is drawn in linear light into a multisampled
// floating-point target, resolved, and tone-mapped onto the screen.
#include "platform/render/gl/GlPasses.h"

#include "platform/Log.h"

#include <algorithm>

namespace glr {

namespace {
constexpr int kWantedSamples = 4;
} // namespace

PostPass::~PostPass() {
    release();
    if (program_) gl::DeleteProgram(program_);
}

void PostPass::release() {
    if (msFramebuffer_) gl::DeleteFramebuffers(1, &msFramebuffer_);
    if (resolveFramebuffer_) gl::DeleteFramebuffers(1, &resolveFramebuffer_);
    const GLuint renderbuffers[] = {msColor_, msDepth_};
    for (GLuint r : renderbuffers)
        if (r) gl::DeleteRenderbuffers(1, &r);
    if (resolveColor_) gl::DeleteTextures(1, &resolveColor_);
    msFramebuffer_ = resolveFramebuffer_ = msColor_ = msDepth_ = resolveColor_ = 0;
    width_ = height_ = 0;
}

bool PostPass::create(Resources& resources) {
    resources_ = &resources;
    program_ = buildProgram(resources.shaderDir(), "fullscreen.vert", "post.frag");
    if (!program_) return false;
    frameUniform_ = gl::GetUniformLocation(program_, "uFrame");
    depthUniform_ = gl::GetUniformLocation(program_, "uDepth");
    encodeUniform_ = gl::GetUniformLocation(program_, "uEncode");
    gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    return true;
}

void PostPass::begin(int width, int height) {
    if (width != width_ || height != height_ || !msFramebuffer_) {
        release();
        width_ = width;
        height_ = height;
        samples_ = std::clamp(maxSamples_, 0, kWantedSamples);
        gl::GenRenderbuffers(1, &msColor_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, msColor_);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA16F, width, height);
        gl::GenRenderbuffers(1, &msDepth_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
        gl::GenFramebuffers(1, &msFramebuffer_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::error("The multisampled frame cannot be drawn on this graphics card");
        gl::GenTextures(1, &resolveColor_);
        gl::BindTexture(GL_TEXTURE_2D, resolveColor_);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::GenFramebuffers(1, &resolveFramebuffer_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
    gl::Viewport(0, 0, width, height);
}

void PostPass::finish(int width, int height, bool encode) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, msFramebuffer_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_SCISSOR_TEST);
    gl::UseProgram(program_);
    gl::Uniform1i(frameUniform_, 0);
    gl::Uniform1f(depthUniform_, 0.0f);
    gl::Uniform1i(encodeUniform_, encode ? 1 : 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, resolveColor_);
    gl::BindVertexArray(resources_->emptyVao());
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
}

} // namespace glr

// The frame of high quality with smooth edges. The lit and sky passes tone-map and encode as they
// draw, so the frame holds what the screen shows in 8 bits a channel. On a graphics card it is
// multisampled and resolved straight onto the screen by one blit. On a software rasteriser, where
// multisampling costs about as much processor time as the rest of the frame, it is drawn once a
// pixel into a texture and smoothed onto the screen by the edge filter (edges.frag), one pass.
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
    const GLuint framebuffers[] = {framebuffer_, resolveFramebuffer_};
    for (GLuint f : framebuffers)
        if (f) gl::DeleteFramebuffers(1, &f);
    const GLuint renderbuffers[] = {color_, depth_, resolveColor_};
    for (GLuint r : renderbuffers)
        if (r) gl::DeleteRenderbuffers(1, &r);
    if (texture_) gl::DeleteTextures(1, &texture_);
    framebuffer_ = resolveFramebuffer_ = color_ = depth_ = resolveColor_ = texture_ = 0;
    width_ = height_ = 0;
}

bool PostPass::create(Resources& resources, bool edgeFilter) {
    resources_ = &resources;
    edgeFilter_ = edgeFilter;
    gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    if (!edgeFilter_) return true;
    program_ = buildProgram(resources.shaderDir(), "fullscreen.vert", "edges.frag");
    if (!program_) return false;
    frameUniform_ = gl::GetUniformLocation(program_, "uFrame");
    texelUniform_ = gl::GetUniformLocation(program_, "uTexel");
    depthUniform_ = gl::GetUniformLocation(program_, "uDepth");
    return true;
}

void PostPass::begin(int width, int height) {
    if (width != width_ || height != height_ || !framebuffer_) {
        release();
        width_ = width;
        height_ = height;
        samples_ = edgeFilter_ ? 0 : std::clamp(maxSamples_, 0, kWantedSamples);
        gl::GenFramebuffers(1, &framebuffer_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl::GenRenderbuffers(1, &depth_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (edgeFilter_) {
            gl::GenTextures(1, &texture_);
            gl::BindTexture(GL_TEXTURE_2D, texture_);
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        } else {
            gl::GenRenderbuffers(1, &color_);
            gl::BindRenderbuffer(GL_RENDERBUFFER, color_);
            gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
            gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        }
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::error("The frame of high quality cannot be drawn on this graphics card");
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::Viewport(0, 0, width, height);
}

void PostPass::finish(int width, int height) {
    // The frame holds encoded values, copied as they are: the sRGB switch is off for this frame.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    if (edgeFilter_) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::Viewport(0, 0, width, height);
        gl::UseProgram(program_);
        gl::Uniform1i(frameUniform_, 0);
        gl::Uniform2f(texelUniform_, 1.0f / float(width_), 1.0f / float(height_));
        gl::Uniform1f(depthUniform_, 0.0f);
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, texture_);
        gl::BindVertexArray(resources_->emptyVao());
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
        gl::BindVertexArray(0);
        return;
    }
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    if (!throughCopy_) {
        gl::GetError();
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // A resolve needs the screen's format and size; a screen of another one gets the samples
        // resolved into a plain buffer first, which any blit may then copy.
        if (gl::GetError() == GL_INVALID_OPERATION) {
            throughCopy_ = true;
            Log::info("The multisampled frame reaches the screen through a resolved copy");
        }
    }
    if (throughCopy_) {
        if (!resolveFramebuffer_) {
            gl::GenRenderbuffers(1, &resolveColor_);
            gl::BindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
            gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
            gl::GenFramebuffers(1, &resolveFramebuffer_);
            gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
            gl::FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                        resolveColor_);
        }
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, width, height);
}

} // namespace glr

// The multisampled frame of high quality. The lit and sky passes tone-map and encode as they draw,
// so the samples hold what the screen shows in 8 bits each (a quarter of the memory of linear
// half floats, which a software rasteriser clears, writes and reads every frame) and are resolved
// straight onto the screen by one blit, with no full-screen pass of a shader after them.
#include "platform/render/gl/GlPasses.h"

#include "platform/Log.h"

#include <algorithm>

namespace glr {

namespace {
constexpr int kWantedSamples = 4;
} // namespace

PostPass::~PostPass() {
    release();
}

void PostPass::release() {
    if (msFramebuffer_) gl::DeleteFramebuffers(1, &msFramebuffer_);
    if (resolveFramebuffer_) gl::DeleteFramebuffers(1, &resolveFramebuffer_);
    const GLuint renderbuffers[] = {msColor_, msDepth_, resolveColor_};
    for (GLuint r : renderbuffers)
        if (r) gl::DeleteRenderbuffers(1, &r);
    msFramebuffer_ = resolveFramebuffer_ = msColor_ = msDepth_ = resolveColor_ = 0;
    width_ = height_ = 0;
}

bool PostPass::create(Resources&) {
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
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        gl::GenRenderbuffers(1, &msDepth_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
        gl::GenFramebuffers(1, &msFramebuffer_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::error("The multisampled frame cannot be drawn on this graphics card");
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
    gl::Viewport(0, 0, width, height);
}

void PostPass::finish(int width, int height) {
    // The samples hold encoded values, copied as they are: the sRGB switch is off for this frame.
    gl::Disable(GL_SCISSOR_TEST);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, msFramebuffer_);
    if (!throughTexture_) {
        gl::GetError();
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // A resolve needs the screen's format and size; a screen of another one gets the samples
        // resolved into a plain buffer first, which any blit may then copy.
        if (gl::GetError() == GL_INVALID_OPERATION) {
            throughTexture_ = true;
            Log::info("The multisampled frame reaches the screen through a resolved copy");
        }
    }
    if (throughTexture_) {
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

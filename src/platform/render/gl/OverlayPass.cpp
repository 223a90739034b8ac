// The overlay pass: the UI's draw list over the frame, clipped per command.
#include "platform/render/gl/GlPasses.h"

#include "platform/render/DrawList2D.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace glr {

OverlayPass::~OverlayPass() {
    for (GLuint p : programs_)
        if (p) gl::DeleteProgram(p);
    for (auto& [key, sampler] : rawSamplers_)
        gl::DeleteSamplers(1, &sampler);
    const GLuint buffers[] = {vertices_, indices_};
    gl::DeleteBuffers(2, buffers);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
}

bool OverlayPass::create(Resources& resources) {
    resources_ = &resources;
    for (int mode = 0; mode < kModes; ++mode) {
        programs_[mode] = buildProgram(resources.shaderDir(), "ui.vert", "ui.frag",
                                       "#define MODE " + std::to_string(mode) + "\n");
        if (!programs_[mode]) return false;
        screen_[mode] = gl::GetUniformLocation(programs_[mode], "uScreen");
        texture_[mode] = gl::GetUniformLocation(programs_[mode], "uTexture");
    }
    // Reading sRGB texels undecoded is an extension nearly every desktop driver has; without it
    // the shader encodes the decoded texels back.
    while (gl::GetError() != GL_NO_ERROR) {
    }
    GLuint probe = 0;
    gl::GenSamplers(1, &probe);
    gl::SamplerParameteri(probe, GL_TEXTURE_SRGB_DECODE_EXT, GL_SKIP_DECODE_EXT);
    skipsDecoding_ = gl::GetError() == GL_NO_ERROR;
    gl::DeleteSamplers(1, &probe);
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vertices_);
    gl::GenBuffers(1, &indices_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vertices_);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), offset(offsetof(UiVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), offset(offsetof(UiVertex, uv)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), offset(offsetof(UiVertex, color)));
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    gl::BindVertexArray(0);
    return true;
}

GLuint OverlayPass::rawSampler(const Texture2D& texture) {
    if (!skipsDecoding_) return 0;
    const Sampling s = samplingOf(texture);
    const uint32_t key = (uint32_t(s.wrap == GL_REPEAT) << 4) | (uint32_t(s.magnify == GL_LINEAR) << 3) |
                         uint32_t(s.minify == GL_LINEAR                 ? 1
                                  : s.minify == GL_LINEAR_MIPMAP_LINEAR ? 2
                                                                        : 0);
    GLuint& sampler = rawSamplers_[key];
    if (!sampler) {
        sampler = createSampler(s);
        gl::SamplerParameteri(sampler, GL_TEXTURE_SRGB_DECODE_EXT, GL_SKIP_DECODE_EXT);
    }
    return sampler;
}

void OverlayPass::draw(const DrawList2D& list, int width, int height) {
    if (list.vertices.empty() || list.indices.empty()) return;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindVertexArray(vao_);
    Resources::upload(vertices_, GL_ARRAY_BUFFER, vertexCapacity_, list.vertices.data(),
                      list.vertices.size() * sizeof(UiVertex));
    Resources::upload(indices_, GL_ELEMENT_ARRAY_BUFFER, indexCapacity_, list.indices.data(),
                      list.indices.size() * sizeof(uint32_t));
    bool prepared[kModes] = {};
    int current = -1;
    GLuint boundSampler = 0;
    for (const UiDrawCommand& command : list.commands) {
        if (!command.indexCount || command.firstIndex + command.indexCount > list.indices.size()) continue;
        if (command.clip.z > 0.0f) {
            gl::Enable(GL_SCISSOR_TEST);
            const int x = int(command.clip.x), w = int(command.clip.z), h = int(command.clip.w);
            gl::Scissor(x, height - int(command.clip.y) - h, w, std::max(h, 0));
        } else {
            gl::Disable(GL_SCISSOR_TEST);
        }
        bool srgb = false;
        const GLuint texture = resources_->texture(command.texture, &srgb);
        GLuint sampler = 0;
        int mode = Flat;
        if (command.texture && command.alphaTexture) {
            mode = Coverage;
        } else if (command.texture) {
            if (srgb) sampler = rawSampler(*command.texture);
            mode = srgb && !sampler ? TexturedEncoded : Textured;
        }
        if (mode != current) {
            current = mode;
            gl::UseProgram(programs_[mode]);
            if (!prepared[mode]) {
                prepared[mode] = true;
                gl::Uniform2f(screen_[mode], float(std::max(width, 1)), float(std::max(height, 1)));
                gl::Uniform1i(texture_[mode], 0);
            }
        }
        if (sampler != boundSampler) {
            boundSampler = sampler;
            gl::BindSampler(0, sampler);
        }
        gl::BindTexture(GL_TEXTURE_2D, texture);
        gl::DrawElements(GL_TRIANGLES, GLsizei(command.indexCount), GL_UNSIGNED_INT,
                         offset(command.firstIndex * sizeof(uint32_t)));
    }
    if (boundSampler) gl::BindSampler(0, 0);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
}

} // namespace glr

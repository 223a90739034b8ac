// The overlay pass: the UI's draw list over the frame, clipped per command.
#include "platform/render/gl/GlPasses.h"

#include "platform/render/DrawList2D.h"

#include <algorithm>
#include <cstddef>

namespace glr {

OverlayPass::~OverlayPass() {
    if (program_) gl::DeleteProgram(program_);
    const GLuint buffers[] = {vertices_, indices_};
    gl::DeleteBuffers(2, buffers);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
}

bool OverlayPass::create(Resources& resources) {
    resources_ = &resources;
    program_ = buildProgram(resources.shaderDir(), "ui.vert", "ui.frag");
    if (!program_) return false;
    screen_ = gl::GetUniformLocation(program_, "uScreen");
    mode_ = gl::GetUniformLocation(program_, "uMode");
    texture_ = gl::GetUniformLocation(program_, "uTexture");
    encode_ = gl::GetUniformLocation(program_, "uEncode");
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

void OverlayPass::draw(const DrawList2D& list, int width, int height) {
    if (list.vertices.empty() || list.indices.empty()) return;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::UseProgram(program_);
    gl::Uniform2f(screen_, float(std::max(width, 1)), float(std::max(height, 1)));
    gl::Uniform1i(texture_, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindVertexArray(vao_);
    Resources::upload(vertices_, GL_ARRAY_BUFFER, vertexCapacity_, list.vertices.data(),
                      list.vertices.size() * sizeof(UiVertex));
    Resources::upload(indices_, GL_ELEMENT_ARRAY_BUFFER, indexCapacity_, list.indices.data(),
                      list.indices.size() * sizeof(uint32_t));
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
        gl::Uniform1i(mode_, !command.texture ? 0 : (command.alphaTexture ? 2 : 1));
        gl::Uniform1i(encode_, srgb ? 1 : 0);
        gl::BindTexture(GL_TEXTURE_2D, texture);
        gl::DrawElements(GL_TRIANGLES, GLsizei(command.indexCount), GL_UNSIGNED_INT,
                         offset(command.firstIndex * sizeof(uint32_t)));
    }
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
}

} // namespace glr

// The line pass: debug lines over the frame, without depth.
#include "platform/render/gl/GlPasses.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

namespace glr {

LinePass::~LinePass() {
    if (program_) gl::DeleteProgram(program_);
    if (buffer_) gl::DeleteBuffers(1, &buffer_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
}

bool LinePass::create(Resources& resources) {
    program_ = buildProgram(resources.shaderDir(), "line.vert", "line.frag");
    if (!program_) return false;
    viewProjection_ = gl::GetUniformLocation(program_, "uViewProjection");
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &buffer_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DebugLineVertex),
                            offset(offsetof(DebugLineVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(DebugLineVertex),
                            offset(offsetof(DebugLineVertex, color)));
    gl::BindVertexArray(0);
    return true;
}

void LinePass::draw(const RenderView& view, const std::vector<DebugLineVertex>& vertices) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, view.width, view.height);
    gl::Disable(GL_DEPTH_TEST);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::UseProgram(program_);
    const Mat4 viewProjection = view.projection * view.view;
    gl::UniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl::BindVertexArray(vao_);
    Resources::upload(buffer_, GL_ARRAY_BUFFER, capacity_, vertices.data(),
                      vertices.size() * sizeof(DebugLineVertex));
    gl::DrawArrays(GL_LINES, 0, GLsizei(vertices.size()));
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
}

} // namespace glr

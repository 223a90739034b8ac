// The shadow pass: the depth of the opaque batches as the sun sees them, in a square round the
// camera's view of the ground, for the lit pass to test against.
#include "platform/render/gl/GlPasses.h"

#include "platform/Log.h"
#include "platform/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>

namespace glr {

namespace {
constexpr float kHalfWidth = 24.0f; // world units the map reaches from its centre
constexpr float kDepthRange = 160.0f;
} // namespace

ShadowPass::~ShadowPass() {
    if (program_) gl::DeleteProgram(program_);
    if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
    if (depth_) gl::DeleteTextures(1, &depth_);
}

bool ShadowPass::create(Resources& resources) {
    resources_ = &resources;
    program_ = buildProgram(resources.shaderDir(), "shadow.vert", "shadow.frag");
    if (!program_) return false;
    lightViewProjection_ = gl::GetUniformLocation(program_, "uLightViewProjection");
    return true;
}

bool ShadowPass::render(const RenderView& view, Mat4& shadowMatrix) {
    const RenderLight* sun = sunOf(view);
    if (!sun || !program_ || !view.batches) return false;
    if (!depth_) {
        gl::GenTextures(1, &depth_);
        gl::BindTexture(GL_TEXTURE_2D, depth_);
        // 24-bit depth is given as unsigned integers: the one type OpenGL ES also takes for it.
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
                       GL_UNSIGNED_INT, nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        gl::GenFramebuffers(1, &framebuffer_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
        const GLenum none = GL_NONE; // the plural call: OpenGL ES has no other
        gl::DrawBuffers(1, &none);
        gl::ReadBuffer(GL_NONE);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::error("The sun's shadow map cannot be drawn on this graphics card; no shadows");
            gl::DeleteProgram(program_);
            program_ = 0;
            gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    // Centred a little ahead of the camera on the ground, snapped to whole texels so the edges of
    // shadows keep still while the camera moves.
    const Vec3 travel = glm::normalize(sun->positionOrDirection);
    const Mat4 inverseView = glm::inverse(view.view);
    Vec3 forward = -Vec3(inverseView[2]);
    forward.y = 0.0f;
    if (glm::dot(forward, forward) > 1e-6f) forward = glm::normalize(forward);
    Vec3 centre = view.cameraPosition + forward * (kHalfWidth * 0.5f);
    centre.y = 0.0f;
    const Vec3 up = std::abs(travel.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 lightView = glm::lookAt(centre - travel * (kDepthRange * 0.5f), centre, up);
    const float texel = 2.0f * kHalfWidth / float(kSize);
    const Vec4 origin = lightView * Vec4(0, 0, 0, 1);
    const Vec2 snap(std::fmod(origin.x, texel), std::fmod(origin.y, texel));
    lightView = glm::translate(Mat4(1.0f), Vec3(-snap, 0.0f)) * lightView;
    const Mat4 projection = glm::ortho(-kHalfWidth, kHalfWidth, -kHalfWidth, kHalfWidth, 0.1f, kDepthRange);
    const Mat4 lightViewProjection = projection * lightView;
    const Mat4 toMap = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    shadowMatrix = toMap * lightViewProjection;

    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::Viewport(0, 0, kSize, kSize);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Disable(GL_BLEND);
    // Both faces: thin walls and boards are closed by their back faces as well.
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.5f, 2.0f);
    gl::UseProgram(program_);
    gl::UniformMatrix4fv(lightViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    for (const RenderBatch& batch : *view.batches) {
        if (batch.transparent || !batch.castShadows) continue; // glass lets the sun through
        GpuMesh& mesh = resources_->mesh(*batch.mesh);
        if (!mesh.indexCount) continue;
        gl::BindVertexArray(mesh.vao);
        resources_->bindInstanceAttributes(batch.firstInstance);
        gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                  GLsizei(batch.instanceCount));
    }
    gl::BindVertexArray(0);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

} // namespace glr

// The sky pass: a triangle at the far plane over the whole target, so only the pixels the scene
// left empty are shaded; the view ray of each gives the gradient and the sun.
#include "platform/render/gl/GlPasses.h"

#include <glm/gtc/type_ptr.hpp>

namespace glr {

SkyPass::~SkyPass() {
    if (program_) gl::DeleteProgram(program_);
}

bool SkyPass::create(Resources& resources) {
    resources_ = &resources;
    {
        GLuint& p = program_;
        p = buildProgram(resources.shaderDir(), "fullscreen.vert", "sky.frag");
        if (!p) return false;
        Uniforms& u = uniforms_;
        u.inverseViewProjection = gl::GetUniformLocation(p, "uInverseViewProjection");
        u.zenith = gl::GetUniformLocation(p, "uZenith");
        u.horizon = gl::GetUniformLocation(p, "uHorizon");
        u.toSun = gl::GetUniformLocation(p, "uToSun");
        u.sunColor = gl::GetUniformLocation(p, "uSunColor");
        u.exposure = gl::GetUniformLocation(p, "uExposure");
        u.depth = gl::GetUniformLocation(p, "uDepth");
        u.encode = gl::GetUniformLocation(p, "uEncode");
    }
    return true;
}

void SkyPass::draw(const RenderView& view, bool encode) {
    const Uniforms& u = uniforms_;
    gl::UseProgram(program_);
    const Mat4 inverse = glm::inverse(view.projection * view.view);
    gl::UniformMatrix4fv(u.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    const Vec3 zenith = lightShownAs(view.skyZenith, view.exposure);
    const Vec3 horizon = lightShownAs(view.skyHorizon, view.exposure);
    gl::Uniform3fv(u.zenith, 1, glm::value_ptr(zenith));
    gl::Uniform3fv(u.horizon, 1, glm::value_ptr(horizon));
    const RenderLight* sun = sunOf(view);
    const Vec3 toSun =
        sun ? -glm::normalize(sun->positionOrDirection) : glm::normalize(Vec3(0.3f, 0.8f, 0.4f));
    const Vec3 sunColor = sun ? Vec3(sun->color.r, sun->color.g, sun->color.b) : Vec3(0.0f);
    gl::Uniform3fv(u.toSun, 1, glm::value_ptr(toSun));
    gl::Uniform3fv(u.sunColor, 1, glm::value_ptr(sunColor));
    gl::Uniform1f(u.exposure, view.exposure);
    gl::Uniform1f(u.depth, 1.0f);
    gl::Uniform1i(u.encode, encode ? 1 : 0);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(resources_->emptyVao());
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
}

} // namespace glr

// The lit pass: every batch of the view with its lights. One program per mix of directional and
// point lights in use and per feature (shadows, ground occlusion, encoding), built on first use.
#include "platform/render/gl/GlPasses.h"

#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace glr {

LitPass::~LitPass() {
    for (auto& [key, p] : programs_)
        if (p.program) gl::DeleteProgram(p.program);
    for (auto& [key, sampler] : samplers_)
        gl::DeleteSamplers(1, &sampler);
}

GLuint LitPass::nearestLevelSampler(const Texture2D& texture) {
    const Sampling s = samplingOf(texture);
    if (s.minify != GL_LINEAR_MIPMAP_LINEAR) return 0; // nothing to save on one level
    GLuint& sampler = samplers_[uint32_t(s.wrap)];
    if (!sampler) sampler = createSampler({s.wrap, s.magnify, GL_LINEAR_MIPMAP_NEAREST});
    return sampler;
}

bool LitPass::create(Resources& resources) {
    resources_ = &resources;
    // The unlit mix stands for all: if it builds, the others differ only in loop counts and
    // switched-on blocks.
    return program(0, 0, false, false, true, true, false, true) != nullptr;
}

const LitPass::Program* LitPass::program(int directional, int point, bool shadows, bool occlusion,
                                         bool encode, bool fog, bool low, bool textured) {
    const uint32_t key = (uint32_t(directional * (Renderer::kMaxLights + 1) + point) << 6) |
                         (shadows ? 1u : 0u) | (occlusion ? 2u : 0u) | (encode ? 4u : 0u) | (fog ? 8u : 0u) |
                         (low ? 16u : 0u) | (textured ? 32u : 0u);
    Program& p = programs_[key];
    if (!p.tried) {
        p.tried = true;
        const std::string defines = "#define DIRECTIONAL_LIGHTS " + std::to_string(directional) +
                                    "\n#define POINT_LIGHTS " + std::to_string(point) + "\n#define SHADOWS " +
                                    (shadows ? "1" : "0") + "\n#define OCCLUSION " + (occlusion ? "1" : "0") +
                                    "\n#define ENCODE " + (encode ? "1" : "0") + "\n#define FOG " +
                                    (fog ? "1" : "0") + "\n#define VERTEX_LIGHTS " + (low ? "1" : "0") +
                                    "\n#define TEXTURED " + (textured ? "1" : "0") + "\n";
        p.program = buildProgram(resources_->shaderDir(), "lit.vert", "lit.frag", defines);
        auto uniform = [&](const char* name) { return gl::GetUniformLocation(p.program, name); };
        if (p.program) {
            p.viewProjection = uniform("uViewProjection");
            p.ambient = uniform("uAmbient");
            p.camera = uniform("uCamera");
            p.lightPosition = uniform("uLightPosition");
            p.lightColor = uniform("uLightColor");
            p.fog = uniform("uFog");
            p.fogColor = uniform("uFogColor");
            p.texture = uniform("uTexture");
            p.exposure = uniform("uExposure");
            p.shadowMatrix = uniform("uShadowMatrix");
            p.shadowMap = uniform("uShadowMap");
            p.shadowTexel = uniform("uShadowTexel");
            p.occlusion = uniform("uOcclusion");
            p.occlusionRect = uniform("uOcclusionRect");
            p.occlusionHeight = uniform("uOcclusionHeight");
            p.occlusionSun = uniform("uOcclusionSun");
        }
    }
    return p.program ? &p : nullptr;
}

void LitPass::draw(const RenderView& view, const LitFrame& frame, bool transparent) {
    if (!view.batches || view.batches->empty()) return;
    // Directional lights first, each kind in the order given, so the sums come out as before.
    Vec4 positions[Renderer::kMaxLights], colors[Renderer::kMaxLights];
    int count = 0, directional = 0;
    for (int kind = 0; kind < 2; ++kind)
        for (const RenderLight& l : *view.lights) {
            if (count == Renderer::kMaxLights) break;
            if (l.directional != (kind == 0)) continue;
            positions[count] = Vec4(l.positionOrDirection, l.directional ? 0.0f : 1.0f);
            colors[count] = Vec4(l.color.r, l.color.g, l.color.b, 1.0f / std::max(l.range, 0.001f));
            ++count;
            directional += l.directional ? 1 : 0;
        }
    const bool shadows = frame.shadowMap && directional > 0;
    const bool occlusion = frame.occlusion != 0;
    // Untextured batches have a program of their own: a software rasteriser would sample the
    // blank texture on every pixel of them otherwise.
    const Program* programs[2] = {};
    for (int textured = 0; textured < 2; ++textured) {
        programs[textured] = program(directional, count - directional, shadows, occlusion, frame.encode,
                                     view.fog, frame.low, textured == 1);
        if (!programs[textured]) return;
    }

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    if (transparent) {
        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        gl::Disable(GL_CULL_FACE);
    } else {
        gl::Disable(GL_BLEND);
        gl::DepthMask(GL_TRUE);
        gl::Enable(GL_CULL_FACE);
        gl::CullFace(GL_BACK);
    }
    const Mat4 viewProjection = view.projection * view.view;
    // Light amounts are linear already; colours seen (fog) are picked as sRGB.
    const Vec3 ambient(view.ambient.r, view.ambient.g, view.ambient.b);
    const Vec4 fog(view.fogStart, view.fogEnd, 0.0f, 0.0f);
    const Vec3 fogColor = lightShownAs(view.fogColor, view.exposure);
    for (const Program* lit : programs) {
        gl::UseProgram(lit->program);
        gl::UniformMatrix4fv(lit->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        gl::Uniform3fv(lit->ambient, 1, glm::value_ptr(ambient));
        gl::Uniform3fv(lit->camera, 1, glm::value_ptr(view.cameraPosition));
        gl::Uniform4fv(lit->fog, 1, glm::value_ptr(fog));
        gl::Uniform3fv(lit->fogColor, 1, glm::value_ptr(fogColor));
        gl::Uniform1f(lit->exposure, view.exposure);
        if (count) {
            gl::Uniform4fv(lit->lightPosition, count, glm::value_ptr(positions[0]));
            gl::Uniform4fv(lit->lightColor, count, glm::value_ptr(colors[0]));
        }
        gl::Uniform1i(lit->texture, 0);
        if (shadows) {
            gl::UniformMatrix4fv(lit->shadowMatrix, 1, GL_FALSE, glm::value_ptr(frame.shadowMatrix));
            gl::Uniform1i(lit->shadowMap, 1);
            gl::Uniform2f(lit->shadowTexel, 1.0f / float(ShadowPass::kSize), 1.0f / float(ShadowPass::kSize));
        }
        if (occlusion) {
            gl::Uniform1i(lit->occlusion, 2);
            gl::Uniform4fv(lit->occlusionRect, 1, glm::value_ptr(view.occlusionRect));
            gl::Uniform2f(lit->occlusionHeight, view.occlusionHeight.x, view.occlusionHeight.y);
            gl::Uniform2f(lit->occlusionSun, view.occlusionSun.x, view.occlusionSun.y);
        }
    }
    if (shadows) {
        gl::ActiveTexture(GL_TEXTURE1);
        gl::BindTexture(GL_TEXTURE_2D, frame.shadowMap);
    }
    if (occlusion) {
        gl::ActiveTexture(GL_TEXTURE2);
        gl::BindTexture(GL_TEXTURE_2D, frame.occlusion);
    }
    gl::ActiveTexture(GL_TEXTURE0);

    const Program* current = nullptr;
    GLuint boundSampler = 0;
    for (const RenderBatch& batch : *view.batches) {
        if (batch.transparent != transparent) continue;
        GpuMesh& mesh = resources_->mesh(*batch.mesh);
        if (!mesh.indexCount) continue;
        const Program* lit = programs[batch.texture ? 1 : 0];
        if (lit != current) {
            current = lit;
            gl::UseProgram(lit->program);
        }
        if (batch.texture) {
            gl::BindTexture(GL_TEXTURE_2D, resources_->texture(batch.texture));
            const GLuint sampler = frame.low ? nearestLevelSampler(*batch.texture) : 0;
            if (sampler != boundSampler) {
                boundSampler = sampler;
                gl::BindSampler(0, sampler);
            }
        }
        gl::BindVertexArray(mesh.vao);
        resources_->bindInstanceAttributes(batch.firstInstance);
        gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                  GLsizei(batch.instanceCount));
    }
    if (boundSampler) gl::BindSampler(0, 0);
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
}

} // namespace glr

/*
 * Draws with OpenGL and GLSL 3.30 shaders: lit instanced meshes go to the screen or a render
 * texture, debug lines and a 2D overlay go on top of the screen, and render textures can be copied
 * into, stamped with a brush and read back. create() builds the fixed shaders and buffers first.
 * The drawing methods then fetch GPU copies of meshes and textures through State, which makes them
 * on first use and refreshes them when the source object's version changes. endFrame() counts
 * frames and now and then frees copies whose owners are gone. A GL context has to be current from
 * create() through to the destructor.
 */
#include "platform/render/GlRenderer.h"

#include "platform/Log.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/GlApi.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The lit shaders are built once per light mix in use: DIRECTIONAL_LIGHTS and POINT_LIGHTS are
// defined ahead of the source, and the lights come directional first (see litProgram).
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
layout(location = 8) in vec4 iUvScaleOffset;
uniform mat4 uViewProjection;
uniform vec3 uAmbient;
uniform vec4 uLightPosition[8];
uniform vec4 uLightColor[8];
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec3 vFlatLight; // ambient plus directional lights: the same per vertex and per pixel on flat faces
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vWorld = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    // Normals of a scaled object: the model's linear part divided by the squared axis scales
    // (the inverse transpose of a rotation-and-scale matrix).
    mat3 m = transpose(mat3(iRow0.xyz, iRow1.xyz, iRow2.xyz));
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(s2, vec3(1e-8)));
    vUv = aUv * iUvScaleOffset.xy + iUvScaleOffset.zw;
    vColor = iColor;
    vEmission = iEmission.rgb;
    vec3 n = normalize(vNormal);
    vFlatLight = uAmbient;
    for (int i = 0; i < DIRECTIONAL_LIGHTS; ++i)
        vFlatLight += uLightColor[i].rgb * max((dot(n, -uLightPosition[i].xyz) + 0.15) / 1.15, 0.0);
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

// There is no #version line here because litProgram puts it, with the two light counts, ahead of
// the source. A point light fades with the square of k: with range 10 and distance 5, k is 0.5 and
// a quarter of the light arrives. The wrap gives a face at right angles to the light 0.15 / 1.15,
// about 0.13, and reaches zero at a dot product of -0.15. Fog is mixed in last, so it covers
// emission too: start 10, end 30 and distance 20 give half fog.
const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec3 vFlatLight;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform vec3 uCamera;
uniform vec4 uLightPosition[8]; // xyz: position (point) or travel direction; w: 1 point, 0 directional
uniform vec4 uLightColor[8];    // rgb: colour times intensity; w: range
uniform vec4 uFog;              // start, end, on
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 base = uTextured ? vColor * texture(uTexture, vUv) : vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = vFlatLight;
    // Point lights per pixel: their falloff is what a vertex cannot carry across a large face.
    for (int i = DIRECTIONAL_LIGHTS; i < DIRECTIONAL_LIGHTS + POINT_LIGHTS; ++i) {
        vec3 d = uLightPosition[i].xyz - vWorld;
        float distance = length(d);
        float k = clamp(1.0 - distance / uLightColor[i].w, 0.0, 1.0);
        // A little wrap keeps faces turned slightly away from flat black.
        float diffuse = max((dot(n, d / max(distance, 1e-4)) + 0.15) / 1.15, 0.0);
        light += uLightColor[i].rgb * diffuse * k * k;
    }
    vec3 color = base.rgb * light + vEmission;
    if (uFog.z > 0.5) {
        float f = clamp((length(vWorld - uCamera) - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// Line positions are already in world space, so there is no model matrix.
const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Alpha passes through unchanged, for the blending drawLines turns on.
const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Turns pixels with the origin at the top left into clip space, where y points up. On an 800 by
// 600 screen, (0, 0) becomes (-1, 1) and (400, 150) becomes (0, 0.5).
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// drawOverlay picks uMode per command. In mode 2 the texture's own colour is ignored: vertex alpha
// 0.5 over texture alpha 0.5 gives the vertex colour at alpha 0.25.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode; // 0 flat colour, 1 texture times colour, 2 texture alpha is coverage
out vec4 fragColor;
void main() {
    if (uMode == 0) fragColor = vColor;
    else if (uMode == 1) fragColor = vColor * texture(uTexture, vUv);
    else fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).a);
}
)";

// One triangle that covers the whole target, made from the vertex number alone. Vertices 0, 1 and
// 2 give p = (0, 0), (2, 0) and (0, 2), so the corners land at (-1, -1), (3, -1) and (-1, 3). What
// lies outside the viewport is clipped, and vUv runs from 0 to 1 over the visible part.
const char* kBlitVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is copied along with colour, so blit has to run with blending off to get an exact
// replacement.
const char* kBlitFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv); }
)";

// A brush stamp over a render target: the full-target triangle of the blit, kept to the stamp's square.
const char* kBrushFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uBrush;
uniform vec2 uPosition;
uniform float uSize;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec2 local = (vUv - uPosition) / uSize + 0.5;
    if (any(lessThan(local, vec2(0.0))) || any(greaterThan(local, vec2(1.0)))) discard;
    fragColor = vec4(uColor.rgb, clamp(texture(uBrush, local).a * uColor.a, 0.0, 1.0));
}
)";

// Returns 0 on failure, after logging the driver's message under the label. GL does not use 0 as a
// shader name, so callers can test the result directly.
GLuint compile(GLenum kind, const char* source, const char* label) {
    const GLuint shader = gl::CreateShader(kind);
    gl::ShaderSource(shader, 1, &source, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer driver message is cut to fit; GL ends what it writes with a zero byte.
        char info[2048] = {};
        gl::GetShaderInfoLog(shader, sizeof info, nullptr, info);
        Log::error(std::string("Shader '") + label + "' does not compile: " + info);
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compiles both stages before testing either, so errors in the two of them are logged in one run.
// The result is 0 if a stage or the link fails.
GLuint link(const char* vertex, const char* fragment, const char* label) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, label);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, label);
    if (!vs || !fs) return 0;
    const GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    // The program keeps attached shaders alive: deleting them here just marks them, and they go
    // when the program is deleted.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        gl::GetProgramInfoLog(program, sizeof info, nullptr, info);
        Log::error(std::string("Shader '") + label + "' does not link: " + info);
        gl::DeleteProgram(program);
        return 0;
    }
    return program;
}

// GPU copy of one mesh. The vertex array remembers the vertex layout and the index buffer; version
// tells which state of the mesh was uploaded last.
struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    std::weak_ptr<const void> owner; // expired: the mesh is gone
};

// GPU copy of a plain texture or of a render texture. Both kinds share one map keyed by id, so
// their ids must not collide.
struct GpuTexture {
    GLuint texture = 0;
    uint64_t version = 0;
    std::weak_ptr<const void> owner; // expired: the texture is gone
    // Render targets
    GLuint framebuffer = 0, depth = 0;
    // Size of the storage as last allocated by renderTarget, compared there to notice a resize.
    // Plain textures leave it at zero.
    int width = 0, height = 0;
};

// With a buffer bound, GL reads the pointer argument of attribute and index calls as a byte offset
// into that buffer.
void* offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

} // namespace

// Holds the GL objects and the caches the drawing methods share. It has no destructor of its own
// that frees GL names: ~GlRenderer and evictUnused do that.
struct GlRenderer::State {
    // One lit program per mix of directional and point lights, built on first use (0: failed).
    struct Lit {
        GLuint program = 0;
        // Set before the build, so a mix that fails is logged once and not compiled again on each
        // draw.
        bool tried = false;
        GLint viewProjection = -1, ambient = -1, camera = -1, lightPosition = -1, lightColor = -1, fog = -1,
              fogColor = -1, texture = -1, textured = -1;
    };
    // Indexed by [directional][point]. Either count can run from 0 up to kMaxLights, hence the
    // extra slot. The shaders declare 8 lights, so raising kMaxLights beyond 8 means enlarging
    // their arrays as well.
    Lit lit[Renderer::kMaxLights + 1][Renderer::kMaxLights + 1];
    GLuint line = 0, ui = 0, blit = 0, brush = 0;
    GLint brushTexture = -1, brushPosition = -1, brushSize = -1, brushColor = -1;
    GLint lineViewProjection = -1, uiScreen = -1, uiMode = -1, uiTexture = -1, blitTexture = -1;
    // Instance data per view target (0 the screen, else the render texture's id) as last uploaded:
    // a frame whose instances are the same bytes draws from the buffer as it stands.
    struct InstanceStream {
        GLuint buffer = 0;
        size_t capacity = 0; // bytes
        // CPU copy of what the buffer holds, kept for the comparison in drawView. It must change
        // together with the buffer, or a changed scene would be drawn from old data.
        std::vector<RenderInstance> uploaded;
    };
    std::unordered_map<uint64_t, InstanceStream> instanceStreams;
    // Borrowed from instanceStreams and set by drawView before its batch loop; it is not freed
    // through this name.
    GLuint instanceBuffer = 0; // the stream of the view being drawn
    GLuint lineVao = 0, lineBuffer = 0;
    size_t lineCapacity = 0;
    GLuint uiVao = 0, uiVertices = 0, uiIndices = 0;
    size_t uiVertexCapacity = 0, uiIndexCapacity = 0;
    // A core profile refuses to draw without a vertex array bound, even if the shader reads no
    // attributes. The full-target triangle uses this one.
    GLuint emptyVao = 0;
    // A single white pixel that stands in for a null texture, so the sampler has something valid
    // bound.
    GLuint white = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    // Starts at 1, so the first periodic check in endFrame comes at the 120th call and not at the
    // first.
    uint64_t frame = 1;
    bool errorReported = false;

    GLuint texture(const Texture2D* texture);
    GpuTexture& renderTarget(RenderTexture& texture);
    GpuMesh& mesh(const Mesh& mesh);
    void bindInstanceAttributes(size_t firstInstance);
    void upload(GLuint& buffer, GLenum target, size_t& capacity, const void* data, size_t bytes);
    void evictUnused();
    const Lit* litProgram(int directional, int point);
};

// Returns the program for this mix, or null if it could not be built. The pointer leads into the
// lit array, so it stays valid as long as State does. Both counts must lie between 0 and
// kMaxLights.
const GlRenderer::State::Lit* GlRenderer::State::litProgram(int directional, int point) {
    Lit& p = lit[directional][point];
    if (!p.tried) {
        p.tried = true;
        // For two directional lights and one point light this defines DIRECTIONAL_LIGHTS as 2 and
        // POINT_LIGHTS as 1, so the vertex loop reads slot 0 and 1 and the fragment loop slot 2.
        // #version has to be the first statement of a shader, so it leads.
        const std::string header = "#version 330 core\n#define DIRECTIONAL_LIGHTS " +
                                   std::to_string(directional) + "\n#define POINT_LIGHTS " +
                                   std::to_string(point) + "\n";
        // The joined strings are temporaries that live until the whole statement ends, which is
        // long enough for link to read them.
        p.program = link((header + kLitVertex).c_str(), (header + kLitFragment).c_str(), "lit");
        auto uniform = [&](const char* name) { return gl::GetUniformLocation(p.program, name); };
        if (p.program) {
            // A uniform the linker dropped has location -1, and GL ignores writes to that. With no
            // lights, for example, the light arrays go unread.
            p.viewProjection = uniform("uViewProjection");
            p.ambient = uniform("uAmbient");
            p.camera = uniform("uCamera");
            p.lightPosition = uniform("uLightPosition");
            p.lightColor = uniform("uLightColor");
            p.fog = uniform("uFog");
            p.fogColor = uniform("uFogColor");
            p.texture = uniform("uTexture");
            p.textured = uniform("uTextured");
        }
    }
    return p.program ? &p : nullptr;
}

// Replaces the contents of a stream buffer that has already been generated, and leaves it bound to
// target. New storage keeps the buffer's name, so attribute pointers recorded in a vertex array
// still hold. For GL_ELEMENT_ARRAY_BUFFER the owning vertex array must be bound first, since that
// binding is stored in it.
void GlRenderer::State::upload(GLuint& buffer, GLenum target, size_t& capacity, const void* data,
                               size_t bytes) {
    gl::BindBuffer(target, buffer);
    if (bytes > capacity) {
        // Growing at least twofold keeps slowly rising sizes from reallocating larger storage each
        // time: from capacity 1000, a need of 1200 gives 2000, while a need of 5000 gives 5000.
        capacity = std::max(bytes, capacity * 2);
        gl::BufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphaning lets the driver hand out fresh storage instead of waiting on the last frame.
        gl::BufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) gl::BufferSubData(target, 0, GLsizeiptr(bytes), data);
}

// Works on the texture bound to GL_TEXTURE_2D at the time of the call. Pass mipmaps as true only
// if the levels get generated: a mipmap filter on a texture without them leaves it incomplete, and
// it does not sample properly.
static void applySampling(const Texture2D& texture, bool mipmaps) {
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.filterLinear ? GL_LINEAR : GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                      texture.filterLinear ? (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
}

// Gives the GL texture to sample for a texture object, uploading it first if its version has moved
// on. It may change the GL_TEXTURE_2D binding, so callers fetch the name first and bind it
// afterwards.
GLuint GlRenderer::State::texture(const Texture2D* texture) {
    if (!texture) return white;
    if (texture->isRenderTexture()) {
        // Sampling a render texture only reads it; the target is made on first use.
        GpuTexture& target =
            renderTarget(const_cast<RenderTexture&>(static_cast<const RenderTexture&>(*texture)));
        return target.texture;
    }
    GpuTexture& entry = textures[texture->id()];
    bool fresh = false;
    if (!entry.texture) {
        gl::GenTextures(1, &entry.texture);
        entry.owner = texture->lifetime();
        fresh = true;
    }
    if (entry.version != texture->version()) {
        gl::BindTexture(GL_TEXTURE_2D, entry.texture);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Tiny textures and those with nearest filtering go without mipmaps. The same flag steers
        // the min filter and the generation below, which keeps the two in step.
        const bool mipmaps = texture->filterLinear && texture->width() > 4 && texture->height() > 4;
        int x = 0, y = 0, w = 0, h = 0;
        texture->dirtyRect(x, y, w, h);
        // A partial write needs storage that already exists, so a fresh texture takes the full
        // path even if just a part of it is marked dirty.
        if (!fresh && !texture->dirtyWhole() && w > 0 && h > 0) {
            // Only the rectangles written since the last upload (a scrubbed stain) go to the card.
            gl::PixelStorei(GL_UNPACK_ROW_LENGTH, texture->width());
            // The source pointer starts at the rectangle's first pixel, while GL_UNPACK_ROW_LENGTH
            // makes GL step by full texture rows. In a texture 16 wide, a rectangle at (3, 2)
            // starts at pixel 2 * 16 + 3 = 35. The row length then goes back to 0, or later
            // uploads would be read with the wrong step.
            gl::TexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                              texture->getPixels().data() + size_t(y) * size_t(texture->width()) + size_t(x));
            gl::PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        } else {
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                           GL_UNSIGNED_BYTE, texture->getPixels().data());
            applySampling(*texture, mipmaps);
        }
        // The smaller levels derive from level 0, so they are rebuilt after a partial upload too.
        if (mipmaps) gl::GenerateMipmap(GL_TEXTURE_2D);
        // Comes after the upload, which still needed the dirty rectangle.
        texture->markUploaded();
        entry.version = texture->version();
    }
    return entry.texture;
}

// Returns the framebuffer and texture behind a render texture, creating them on first use and
// rebuilding the storage after a resize. Building leaves framebuffer 0 bound, so callers must bind
// the returned framebuffer after this call, not before. The reference stays valid while other
// textures are added, since an unordered_map does not move its elements.
GpuTexture& GlRenderer::State::renderTarget(RenderTexture& texture) {
    GpuTexture& entry = textures[texture.id()];
    if (!entry.texture) entry.owner = texture.lifetime();
    // A resize allocates the image anew from the CPU pixels, so what was drawn on the card before
    // is gone.
    const bool resized = entry.width != texture.width() || entry.height != texture.height();
    if (!entry.framebuffer || resized) {
        if (!entry.texture) gl::GenTextures(1, &entry.texture);
        gl::BindTexture(GL_TEXTURE_2D, entry.texture);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, texture.getPixels().data());
        // No mipmaps: drawing into the texture changes level 0 alone, and smaller levels would go
        // stale.
        applySampling(texture, false);
        if (!entry.framebuffer) gl::GenFramebuffers(1, &entry.framebuffer);
        gl::BindFramebuffer(GL_FRAMEBUFFER, entry.framebuffer);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, entry.texture, 0);
        // Colour and depth are allocated at the same size. Without a depth attachment the depth
        // test has no effect in this target.
        if (texture.hasDepthBuffer()) {
            if (!entry.depth) gl::GenRenderbuffers(1, &entry.depth);
            gl::BindRenderbuffer(GL_RENDERBUFFER, entry.depth);
            gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture.width(), texture.height());
            gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, entry.depth);
        }
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::error("Render texture '" + texture.name + "' cannot be drawn into on this graphics card");
        // Back to the screen, so that building a target does not redirect later drawing.
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        entry.width = texture.width();
        entry.height = texture.height();
        entry.version = texture.version();
    } else if (entry.version != texture.version()) {
        // Pixels written on the CPU (setPixels + apply) replace what was drawn.
        gl::BindTexture(GL_TEXTURE_2D, entry.texture);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, texture.getPixels().data());
        entry.version = texture.version();
    }
    return entry;
}

// Returns the GPU copy of a mesh, rebuilt in full when its version has changed. It leaves vertex
// array 0 bound, so callers bind the returned one afterwards.
GpuMesh& GlRenderer::State::mesh(const Mesh& mesh) {
    GpuMesh& entry = meshes[mesh.id()];
    if (entry.version == mesh.version()) return entry;
    if (!entry.vao) {
        entry.owner = mesh.lifetime();
        gl::GenVertexArrays(1, &entry.vao);
        gl::GenBuffers(1, &entry.vertices);
        gl::GenBuffers(1, &entry.indices);
    }
    const MeshData& data = mesh.data();
    // Interleaved position, normal, uv; missing normals or uvs read as up and zero.
    std::vector<float> interleaved;
    // Eight floats per vertex: three for position, three for normal, two for uv.
    interleaved.reserve(data.positions.size() * 8);
    for (size_t i = 0; i < data.positions.size(); ++i) {
        const Vec3 p = data.positions[i];
        const Vec3 n = i < data.normals.size() ? data.normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < data.uvs.size() ? data.uvs[i] : Vec2(0.0f);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // From here until the unbind, attribute layout and index buffer are recorded in this vertex
    // array, which is why a draw later needs no more than binding it.
    gl::BindVertexArray(entry.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, entry.vertices);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(),
                   GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(3 * sizeof(float)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offset(6 * sizeof(float)));
    // Indices out of range would read past the buffer on some drivers: drop such triangles.
    std::vector<uint32_t> indices;
    indices.reserve(data.indices.size());
    // Testing t + 2 leaves out an incomplete triangle at the end: of 8 indices, the first 6 make
    // two triangles and the last 2 are ignored.
    for (size_t t = 0; t + 2 < data.indices.size(); t += 3)
        if (data.indices[t] < data.positions.size() && data.indices[t + 1] < data.positions.size() &&
            data.indices[t + 2] < data.positions.size())
            indices.insert(indices.end(), {data.indices[t], data.indices[t + 1], data.indices[t + 2]});
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Locations 3 to 8 carry the six vec4 of an instance: three matrix rows, colour, emission and
    // uv scale with offset. A divisor of 1 advances them once per instance instead of once per
    // vertex. Their pointers are set later, by bindInstanceAttributes.
    for (GLuint location = 3; location <= 8; ++location) {
        gl::EnableVertexAttribArray(location);
        gl::VertexAttribDivisor(location, 1);
    }
    gl::BindVertexArray(0);
    // Counts the indices kept, so a mesh without a valid triangle ends up at 0 and drawView skips
    // it.
    entry.indexCount = GLsizei(indices.size());
    entry.version = mesh.version();
    return entry;
}

// Points the instance attributes of the bound vertex array at a batch's first instance. GL 3.3 has
// no draw call with a base instance, so the start is built into the offsets: for firstInstance 10,
// they begin 10 * sizeof(RenderInstance) bytes in. This relies on RenderInstance starting with six
// Vec4 in the order of the shader's locations.
void GlRenderer::State::bindInstanceAttributes(size_t firstInstance) {
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t base = firstInstance * sizeof(RenderInstance);
    const GLsizei stride = sizeof(RenderInstance);
    for (GLuint i = 0; i < 6; ++i)
        gl::VertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, offset(base + i * sizeof(Vec4)));
}

void GlRenderer::State::evictUnused() {
    // Copies of meshes and textures that no longer exist; a render texture's image lives only
    // on the card, so nothing is dropped while its texture is alive.
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.owner.expired()) {
            gl::DeleteVertexArrays(1, &it->second.vao);
            gl::DeleteBuffers(1, &it->second.vertices);
            gl::DeleteBuffers(1, &it->second.indices);
            // erase returns the next entry, so the loop must not step forward again in this
            // branch.
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            gl::DeleteTextures(1, &it->second.texture);
            // A render texture's id also keys its instance stream, so the two go together. Mesh
            // vertex arrays may still refer to that buffer, but drawView sets their pointers anew
            // before it draws.
            if (auto stream = instanceStreams.find(it->first); stream != instanceStreams.end()) {
                gl::DeleteBuffers(1, &stream->second.buffer);
                instanceStreams.erase(stream);
            }
            if (it->second.framebuffer) gl::DeleteFramebuffers(1, &it->second.framebuffer);
            if (it->second.depth) gl::DeleteRenderbuffers(1, &it->second.depth);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

GlRenderer::GlRenderer() : state_(std::make_unique<State>()) {}

// Also runs for a renderer that create() gives up on. Names not generated yet are 0, and GL
// ignores 0 when deleting.
GlRenderer::~GlRenderer() {
    State& s = *state_;
    for (auto& [id, m] : s.meshes) {
        gl::DeleteVertexArrays(1, &m.vao);
        gl::DeleteBuffers(1, &m.vertices);
        gl::DeleteBuffers(1, &m.indices);
    }
    for (auto& [id, t] : s.textures) {
        gl::DeleteTextures(1, &t.texture);
        if (t.framebuffer) gl::DeleteFramebuffers(1, &t.framebuffer);
        if (t.depth) gl::DeleteRenderbuffers(1, &t.depth);
    }
    for (auto& [id, stream] : s.instanceStreams)
        gl::DeleteBuffers(1, &stream.buffer);
    const GLuint buffers[] = {s.lineBuffer, s.uiVertices, s.uiIndices};
    gl::DeleteBuffers(3, buffers);
    const GLuint arrays[] = {s.lineVao, s.uiVao, s.emptyVao};
    gl::DeleteVertexArrays(3, arrays);
    gl::DeleteTextures(1, &s.white);
    for (auto& row : s.lit)
        for (auto& p : row)
            if (p.program) gl::DeleteProgram(p.program);
    for (GLuint p : {s.line, s.ui, s.blit, s.brush})
        if (p) gl::DeleteProgram(p);
}

// Returns null if one of the programs cannot be built; the half-built renderer is then destroyed
// on the way out. Programs come first, so a failure ends the work before buffers and vertex arrays
// are made.
std::unique_ptr<GlRenderer> GlRenderer::create() {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    State& s = *renderer->state_;
    s.line = link(kLineVertex, kLineFragment, "line");
    s.ui = link(kUiVertex, kUiFragment, "ui");
    s.blit = link(kBlitVertex, kBlitFragment, "blit");
    s.brush = link(kBlitVertex, kBrushFragment, "brush");
    // The unlit mix stands for all: if it builds, the others differ only in two loop counts.
    if (!s.litProgram(0, 0) || !s.line || !s.ui || !s.blit || !s.brush) return nullptr;
    auto uniform = [](GLuint program, const char* name) { return gl::GetUniformLocation(program, name); };
    s.lineViewProjection = uniform(s.line, "uViewProjection");
    s.uiScreen = uniform(s.ui, "uScreen");
    s.uiMode = uniform(s.ui, "uMode");
    s.uiTexture = uniform(s.ui, "uTexture");
    s.blitTexture = uniform(s.blit, "uTexture");
    s.brushTexture = uniform(s.brush, "uBrush");
    s.brushPosition = uniform(s.brush, "uPosition");
    s.brushSize = uniform(s.brush, "uSize");
    s.brushColor = uniform(s.brush, "uColor");

    gl::GenVertexArrays(1, &s.lineVao);
    gl::GenBuffers(1, &s.lineBuffer);
    // The layout is recorded once here. Later uploads put new data into the same buffer, so the
    // drawing methods just bind the vertex array.
    gl::BindVertexArray(s.lineVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, s.lineBuffer);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DebugLineVertex),
                            offset(offsetof(DebugLineVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(DebugLineVertex),
                            offset(offsetof(DebugLineVertex, color)));

    gl::GenVertexArrays(1, &s.uiVao);
    gl::GenBuffers(1, &s.uiVertices);
    gl::GenBuffers(1, &s.uiIndices);
    gl::BindVertexArray(s.uiVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, s.uiVertices);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), offset(offsetof(UiVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), offset(offsetof(UiVertex, uv)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), offset(offsetof(UiVertex, color)));
    // The index buffer binding belongs to the vertex array, so this has to happen while uiVao is
    // bound, before the unbind.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiIndices);
    gl::BindVertexArray(0);
    gl::GenVertexArrays(1, &s.emptyVao);

    gl::GenTextures(1, &s.white);
    gl::BindTexture(GL_TEXTURE_2D, s.white);
    const uint32_t whitePixel = 0xffffffffu;
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &whitePixel);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return renderer;
}

// Clears the target and draws the batches in their given order, using one lit program chosen by
// the light counts. A view without batches is still cleared. The instances are uploaded once for
// the whole view, and each batch draws its own range of them.
void GlRenderer::drawView(const RenderView& view) {
    State& s = *state_;
    GLuint framebuffer = 0;
    // Comes before the bind below, because building a target leaves framebuffer 0 bound.
    if (view.target) framebuffer = s.renderTarget(*view.target).framebuffer;
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl::Viewport(0, 0, view.width, view.height);
    // Clearing obeys the scissor box and the depth mask, so leftovers of either would keep parts
    // of the old picture or depth.
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!view.batches || view.batches->empty()) return;

    gl::Enable(GL_DEPTH_TEST);
    // Equal depth passes, so a later batch may draw over a surface at exactly the same depth.
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::Disable(GL_BLEND);
    // Directional lights first, each kind in the order given, so the sums come out as before.
    Vec4 positions[Renderer::kMaxLights], colors[Renderer::kMaxLights];
    int count = 0, directional = 0;
    // The first pass takes directional lights, the second point lights. Point A, directional B,
    // point C and directional D become B, D, A, C, with count 4 and directional 2, so the program
    // built for 2 and 2 reads the right slots. Past kMaxLights the rest is dropped, point lights
    // before directional ones.
    for (int pass = 0; pass < 2; ++pass)
        for (const RenderLight& l : *view.lights) {
            if (count == Renderer::kMaxLights) break;
            if (l.directional != (pass == 0)) continue;
            positions[count] = Vec4(l.positionOrDirection, l.directional ? 0.0f : 1.0f);
            colors[count] = Vec4(l.color.r, l.color.g, l.color.b, l.range);
            ++count;
            directional += l.directional ? 1 : 0;
        }
    const State::Lit* lit = s.litProgram(directional, count - directional);
    if (!lit) return;
    gl::UseProgram(lit->program);
    // Right to left: the view matrix applies first, then the projection.
    const Mat4 viewProjection = view.projection * view.view;
    gl::UniformMatrix4fv(lit->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const Vec3 ambient(view.ambient.r, view.ambient.g, view.ambient.b);
    gl::Uniform3fv(lit->ambient, 1, glm::value_ptr(ambient));
    gl::Uniform3fv(lit->camera, 1, glm::value_ptr(view.cameraPosition));
    // The shader reads z as the switch, on above 0.5.
    const Vec4 fog(view.fogStart, view.fogEnd, view.fog ? 1.0f : 0.0f, 0.0f);
    gl::Uniform4fv(lit->fog, 1, glm::value_ptr(fog));
    const Vec3 fogColor(view.fogColor.r, view.fogColor.g, view.fogColor.b);
    gl::Uniform3fv(lit->fogColor, 1, glm::value_ptr(fogColor));
    if (count) {
        gl::Uniform4fv(lit->lightPosition, count, glm::value_ptr(positions[0]));
        gl::Uniform4fv(lit->lightColor, count, glm::value_ptr(colors[0]));
    }
    gl::Uniform1i(lit->texture, 0);
    gl::ActiveTexture(GL_TEXTURE0);

    // Separate streams let a view into a render texture and the screen view alternate without
    // overwriting each other's instances, which would force an upload for both.
    State::InstanceStream& stream = s.instanceStreams[view.target ? view.target->id() : 0];
    if (!stream.buffer) gl::GenBuffers(1, &stream.buffer);
    const std::vector<RenderInstance>& instances = *view.instances;
    // The size is compared first, so memcmp runs only on equal lengths and does not read past the
    // shorter array. The comparison is by bytes: values that are equal but stored differently cost
    // an extra upload and nothing more.
    if (stream.uploaded.size() != instances.size() ||
        std::memcmp(stream.uploaded.data(), instances.data(), instances.size() * sizeof(RenderInstance)) !=
            0) {
        s.upload(stream.buffer, GL_ARRAY_BUFFER, stream.capacity, instances.data(),
                 instances.size() * sizeof(RenderInstance));
        stream.uploaded.assign(instances.begin(), instances.end());
    }
    s.instanceBuffer = stream.buffer;
    bool blending = false;
    for (const RenderBatch& batch : *view.batches) {
        // From the first transparent batch on, blending stays on for the rest of the list, so
        // opaque batches belong ahead of it. Depth is still tested but no longer written, so
        // transparent surfaces do not hide one another, and both sides of a face are drawn.
        if (batch.transparent && !blending) {
            blending = true;
            gl::Enable(GL_BLEND);
            gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            gl::DepthMask(GL_FALSE);
            gl::Disable(GL_CULL_FACE);
        }
        // Texture and mesh are fetched before anything is bound for the draw, as both calls may
        // upload and change the bindings.
        const GLuint texture = s.texture(batch.texture);
        GpuMesh& mesh = s.mesh(*batch.mesh);
        if (!mesh.indexCount) continue;
        gl::BindVertexArray(mesh.vao);
        // Needs the mesh's vertex array bound, since the pointers are stored in it.
        s.bindInstanceAttributes(batch.firstInstance);
        gl::BindTexture(GL_TEXTURE_2D, texture);
        gl::Uniform1i(lit->textured, batch.texture ? 1 : 0);
        gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                  GLsizei(batch.instanceCount));
    }
    gl::BindVertexArray(0);
    // Depth writes come back on here because a transparent batch may have turned them off.
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_DEPTH_TEST);
    if (view.target) gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws on the screen whatever view.target says, without clearing and without a depth test, so
// lines show through the meshes in front of them. Two vertices make one line; an odd one at the
// end is ignored by GL.
void GlRenderer::drawLines(const RenderView& view, const std::vector<DebugLineVertex>& vertices) {
    State& s = *state_;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, view.width, view.height);
    gl::Disable(GL_DEPTH_TEST);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::UseProgram(s.line);
    const Mat4 viewProjection = view.projection * view.view;
    gl::UniformMatrix4fv(s.lineViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl::BindVertexArray(s.lineVao);
    s.upload(s.lineBuffer, GL_ARRAY_BUFFER, s.lineCapacity, vertices.data(),
             vertices.size() * sizeof(DebugLineVertex));
    gl::DrawArrays(GL_LINES, 0, GLsizei(vertices.size()));
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
}

// Draws the command list over the screen in list order. With no depth test, later commands cover
// earlier ones. Positions are in pixels from the top left of a width by height area.
void GlRenderer::drawOverlay(const DrawList2D& list, int width, int height) {
    State& s = *state_;
    if (list.vertices.empty() || list.indices.empty()) return;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::UseProgram(s.ui);
    // The shader divides by the screen size, so a window of size zero counts as one pixel.
    gl::Uniform2f(s.uiScreen, float(std::max(width, 1)), float(std::max(height, 1)));
    gl::Uniform1i(s.uiTexture, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    // Bound before the uploads, as the index upload binds its buffer into the current vertex
    // array.
    gl::BindVertexArray(s.uiVao);
    s.upload(s.uiVertices, GL_ARRAY_BUFFER, s.uiVertexCapacity, list.vertices.data(),
             list.vertices.size() * sizeof(UiVertex));
    s.upload(s.uiIndices, GL_ELEMENT_ARRAY_BUFFER, s.uiIndexCapacity, list.indices.data(),
             list.indices.size() * sizeof(uint32_t));
    for (const UiDrawCommand& command : list.commands) {
        // Skips empty commands and those reaching past the index list, which would make GL read
        // outside the buffer.
        if (!command.indexCount || command.firstIndex + command.indexCount > list.indices.size()) continue;
        // A clip width of zero or less means the command is not clipped.
        if (command.clip.z > 0.0f) {
            gl::Enable(GL_SCISSOR_TEST);
            const int x = int(command.clip.x), w = int(command.clip.z), h = int(command.clip.w);
            // The clip rectangle counts y from the top, GL's scissor from the bottom. With height
            // 600, a clip at y 100 and 50 high starts at 600 - 100 - 50 = 450.
            gl::Scissor(x, height - int(command.clip.y) - h, w, std::max(h, 0));
        } else {
            gl::Disable(GL_SCISSOR_TEST);
        }
        // No texture gives flat colour, an alpha texture gives coverage, and other textures are
        // multiplied by the vertex colour.
        gl::Uniform1i(s.uiMode, !command.texture ? 0 : (command.alphaTexture ? 2 : 1));
        gl::BindTexture(GL_TEXTURE_2D, s.texture(command.texture));
        gl::DrawElements(GL_TRIANGLES, GLsizei(command.indexCount), GL_UNSIGNED_INT,
                         offset(command.firstIndex * sizeof(uint32_t)));
    }
    // The last command may have left a clip active, which would also cut later drawing.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
}

// Copies source over the whole destination, stretched or shrunk to its size by the source's own
// filtering. The two must be different textures: GL leaves sampling an image while drawing into it
// undefined. The result stays on the card until readPixels fetches it.
void GlRenderer::blit(const Texture2D& source, RenderTexture& destination) {
    State& s = *state_;
    // Both lookups may upload or build a target and so change bindings, which is why they precede
    // the binds.
    const GLuint texture = s.texture(&source);
    GpuTexture& target = s.renderTarget(destination);
    gl::BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl::Viewport(0, 0, destination.width(), destination.height());
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_SCISSOR_TEST);
    gl::UseProgram(s.blit);
    gl::Uniform1i(s.blitTexture, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::BindVertexArray(s.emptyVao);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::drawBrush(const Texture2D& brush, RenderTexture& target, const BrushStamp& stamp) {
    // The shader divides by the size. Written this way round, the test turns away NaN as well as
    // zero and negative sizes.
    if (!(stamp.size > 0.0f)) return;
    State& s = *state_;
    const GLuint texture = s.texture(&brush);
    GpuTexture& destination = s.renderTarget(target);
    gl::BindFramebuffer(GL_FRAMEBUFFER, destination.framebuffer);
    gl::Viewport(0, 0, target.width(), target.height());
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Enable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up: 0.5 stamped on 0.5 gives 0.5 + 0.5 *
    // 0.5 = 0.75. With the colour factors it would stay at 0.5.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::UseProgram(s.brush);
    gl::Uniform1i(s.brushTexture, 0);
    gl::Uniform2f(s.brushPosition, stamp.position.x, stamp.position.y);
    gl::Uniform1f(s.brushSize, stamp.size);
    const float color[4] = {stamp.color.r, stamp.color.g, stamp.color.b, stamp.color.a};
    gl::Uniform4fv(s.brushColor, 1, color);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::BindVertexArray(s.emptyVao);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies the drawn image into the texture's CPU pixels. It waits for the card to finish drawing,
// so it is costly within a frame.
void GlRenderer::readPixels(RenderTexture& texture) {
    State& s = *state_;
    GpuTexture& target = s.renderTarget(texture);
    // ReadPixels writes four bytes per pixel straight into this array, so Color32 has to be
    // exactly red, green, blue and alpha in bytes. Rows come bottom first, the same order the
    // uploads use.
    std::vector<Color32> pixels(size_t(texture.width()) * size_t(texture.height()));
    gl::BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl::ReadPixels(0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    texture.setPixels(pixels);
    // apply comes before the version is read below, so the number stored is the one that belongs
    // to the new pixels.
    texture.apply();
    target.version = texture.version(); // the CPU copy matches the card: no upload back
}

// Call once per frame: the count sets the pace of the cleanup and the error check, both on every
// 120th call. GPU copies of destroyed objects can therefore linger for up to that many frames.
void GlRenderer::endFrame() {
    State& s = *state_;
    if (s.frame % 120 == 0) {
        s.evictUnused();
        // Checked now and then, not per call: a driver error is a bug to hear about once.
        if (const GLenum error = gl::GetError(); error != GL_NO_ERROR && !s.errorReported) {
            s.errorReported = true;
            Log::error("OpenGL error " + std::to_string(error) + " while drawing");
        }
    }
    ++s.frame;
}

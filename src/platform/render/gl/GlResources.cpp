#include "platform/render/gl/GlResources.h"

#include "platform/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShaderFiles.h"
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace glr {

namespace {

GLuint compile(GLenum kind, const std::string& source, const std::string& label) {
    const GLuint shader = gl::CreateShader(kind);
    const char* text = source.c_str();
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        gl::GetShaderInfoLog(shader, sizeof info, nullptr, info);
        Log::error("Shader '" + label + "' does not compile: " + info);
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

bool hasMipmaps(const Texture2D& texture) {
    return !texture.isRenderTexture() && texture.filterLinear && texture.width() > 4 && texture.height() > 4;
}

void applySampling(const Texture2D& texture) {
    const Sampling sampling = samplingOf(texture);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, sampling.wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, sampling.wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling.magnify);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling.minify);
}

// Colour images are stored sRGB-encoded, as their pixels are, so the card filters and samples
// them in linear light; data images are stored as they are.
GLint storageOf(const Texture2D& texture) {
    return texture.colorData ? GL_SRGB8_ALPHA8 : GL_RGBA8;
}

} // namespace

Sampling samplingOf(const Texture2D& texture) {
    Sampling s;
    s.wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    s.magnify = texture.filterLinear ? GL_LINEAR : GL_NEAREST;
    s.minify =
        texture.filterLinear ? (hasMipmaps(texture) ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST;
    return s;
}

GLuint createSampler(const Sampling& sampling) {
    GLuint sampler = 0;
    gl::GenSamplers(1, &sampler);
    gl::SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, sampling.wrap);
    gl::SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, sampling.wrap);
    gl::SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, sampling.magnify);
    gl::SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, sampling.minify);
    return sampler;
}

// The one difference between the targets' shaders: the language version, and on OpenGL ES
// (WebGL 2) the precisions its fragment shaders do not default.
namespace {
std::string versionHeader() {
#ifdef __EMSCRIPTEN__
    return "#version 300 es\n"
           "precision highp float;\nprecision highp int;\n"
           "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
#else
    return "#version 330 core\n";
#endif
}
} // namespace

GLuint buildProgram(const std::filesystem::path& shaderDir, const std::string& vertexFile,
                    const std::string& fragmentFile, const std::string& defines) {
    std::string error;
    const std::string header = versionHeader() + defines;
    const std::string vertexSource = ShaderFiles::load(shaderDir, vertexFile, error);
    if (vertexSource.empty()) {
        Log::error("Shader file " + error);
        return 0;
    }
    const std::string fragmentSource = ShaderFiles::load(shaderDir, fragmentFile, error);
    if (fragmentSource.empty()) {
        Log::error("Shader file " + error);
        return 0;
    }
    const GLuint vs = compile(GL_VERTEX_SHADER, header + vertexSource, vertexFile);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, header + fragmentSource, fragmentFile);
    if (!vs || !fs) {
        if (vs) gl::DeleteShader(vs);
        if (fs) gl::DeleteShader(fs);
        return 0;
    }
    const GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        gl::GetProgramInfoLog(program, sizeof info, nullptr, info);
        Log::error("Shaders '" + vertexFile + "' and '" + fragmentFile + "' do not link: " + info);
        gl::DeleteProgram(program);
        return 0;
    }
    return program;
}

Resources::Resources(std::filesystem::path shaderDir) : shaderDir_(std::move(shaderDir)) {
    gl::GenVertexArrays(1, &emptyVao_);
    gl::GenTextures(1, &white_);
    gl::BindTexture(GL_TEXTURE_2D, white_);
    const uint32_t whitePixel = 0xffffffffu;
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &whitePixel);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

Resources::~Resources() {
    for (auto& [id, m] : meshes_) {
        gl::DeleteVertexArrays(1, &m.vao);
        gl::DeleteBuffers(1, &m.vertices);
        gl::DeleteBuffers(1, &m.indices);
    }
    for (auto& [id, t] : textures_) {
        gl::DeleteTextures(1, &t.texture);
        if (t.framebuffer) gl::DeleteFramebuffers(1, &t.framebuffer);
        if (t.depth) gl::DeleteRenderbuffers(1, &t.depth);
    }
    for (auto& [id, stream] : instanceStreams_)
        gl::DeleteBuffers(1, &stream.buffer);
    gl::DeleteVertexArrays(1, &emptyVao_);
    gl::DeleteTextures(1, &white_);
}

void Resources::upload(GLuint& buffer, GLenum target, size_t& capacity, const void* data, size_t bytes) {
    gl::BindBuffer(target, buffer);
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // Orphaning lets the driver hand out fresh storage instead of waiting on the last frame.
    gl::BufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) gl::BufferSubData(target, 0, GLsizeiptr(bytes), data);
}

GLuint Resources::texture(const Texture2D* texture, bool* srgb) {
    if (srgb) *srgb = false;
    if (!texture) return white_;
    if (texture->isRenderTexture()) {
        // Sampling a render texture only reads it; the target is made on first use.
        GpuTexture& target =
            renderTarget(const_cast<RenderTexture&>(static_cast<const RenderTexture&>(*texture)));
        if (srgb) *srgb = target.srgb;
        return target.texture;
    }
    GpuTexture& entry = textures_[texture->id()];
    bool fresh = false;
    if (!entry.texture) {
        gl::GenTextures(1, &entry.texture);
        entry.owner = texture->lifetime();
        fresh = true;
    }
    if (entry.version != texture->version() || entry.srgb != texture->colorData) {
        gl::BindTexture(GL_TEXTURE_2D, entry.texture);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        const bool mipmaps = hasMipmaps(*texture);
        int x = 0, y = 0, w = 0, h = 0;
        texture->dirtyRect(x, y, w, h);
        if (!fresh && entry.srgb == texture->colorData && !texture->dirtyWhole() && w > 0 && h > 0) {
            // Only the rectangles written since the last upload (a scrubbed stain) go to the card.
            gl::PixelStorei(GL_UNPACK_ROW_LENGTH, texture->width());
            gl::TexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                              texture->getPixels().data() + size_t(y) * size_t(texture->width()) + size_t(x));
            gl::PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        } else {
            gl::TexImage2D(GL_TEXTURE_2D, 0, storageOf(*texture), texture->width(), texture->height(), 0,
                           GL_RGBA, GL_UNSIGNED_BYTE, texture->getPixels().data());
            applySampling(*texture);
        }
        if (mipmaps) gl::GenerateMipmap(GL_TEXTURE_2D);
        texture->markUploaded();
        entry.version = texture->version();
        entry.srgb = texture->colorData;
    }
    if (srgb) *srgb = entry.srgb;
    return entry.texture;
}

GpuTexture& Resources::renderTarget(RenderTexture& texture) {
    GpuTexture& entry = textures_[texture.id()];
    if (!entry.texture) entry.owner = texture.lifetime();
    const bool resized = entry.width != texture.width() || entry.height != texture.height();
    if (!entry.framebuffer || resized) {
        if (!entry.texture) gl::GenTextures(1, &entry.texture);
        gl::BindTexture(GL_TEXTURE_2D, entry.texture);
        // Drawn into with the encoding done by the shaders: the stored values are sRGB, like the
        // CPU pixels read back from it.
        entry.srgb = texture.colorData;
        gl::TexImage2D(GL_TEXTURE_2D, 0, storageOf(texture), texture.width(), texture.height(), 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, texture.getPixels().data());
        applySampling(texture);
        if (!entry.framebuffer) gl::GenFramebuffers(1, &entry.framebuffer);
        gl::BindFramebuffer(GL_FRAMEBUFFER, entry.framebuffer);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, entry.texture, 0);
        if (texture.hasDepthBuffer()) {
            if (!entry.depth) gl::GenRenderbuffers(1, &entry.depth);
            gl::BindRenderbuffer(GL_RENDERBUFFER, entry.depth);
            gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture.width(), texture.height());
            gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, entry.depth);
        }
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::error("Render texture '" + texture.name + "' cannot be drawn into on this graphics card");
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        entry.width = texture.width();
        entry.height = texture.height();
        entry.version = texture.version();
    } else if (entry.version != texture.version()) {
        // Pixels written on the CPU (setPixels + apply) replace what was drawn.
        gl::BindTexture(GL_TEXTURE_2D, entry.texture);
        gl::TexImage2D(GL_TEXTURE_2D, 0, storageOf(texture), texture.width(), texture.height(), 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, texture.getPixels().data());
        entry.version = texture.version();
    }
    return entry;
}

GpuMesh& Resources::mesh(const Mesh& mesh) {
    GpuMesh& entry = meshes_[mesh.id()];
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
    interleaved.reserve(data.positions.size() * 8);
    for (size_t i = 0; i < data.positions.size(); ++i) {
        const Vec3 p = data.positions[i];
        const Vec3 n = i < data.normals.size() ? data.normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < data.uvs.size() ? data.uvs[i] : Vec2(0.0f);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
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
    for (size_t t = 0; t + 2 < data.indices.size(); t += 3)
        if (data.indices[t] < data.positions.size() && data.indices[t + 1] < data.positions.size() &&
            data.indices[t + 2] < data.positions.size())
            indices.insert(indices.end(), {data.indices[t], data.indices[t + 1], data.indices[t + 2]});
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint location = 3; location <= 8; ++location) {
        gl::EnableVertexAttribArray(location);
        gl::VertexAttribDivisor(location, 1);
    }
    gl::BindVertexArray(0);
    entry.indexCount = GLsizei(indices.size());
    entry.version = mesh.version();
    return entry;
}

void Resources::useInstances(uint64_t target, const std::vector<RenderInstance>& instances) {
    InstanceStream& stream = instanceStreams_[target];
    if (!stream.buffer) gl::GenBuffers(1, &stream.buffer);
    if (stream.uploaded.size() != instances.size() ||
        std::memcmp(stream.uploaded.data(), instances.data(), instances.size() * sizeof(RenderInstance)) !=
            0) {
        upload(stream.buffer, GL_ARRAY_BUFFER, stream.capacity, instances.data(),
               instances.size() * sizeof(RenderInstance));
        stream.uploaded.assign(instances.begin(), instances.end());
    }
    instanceBuffer_ = stream.buffer;
}

void Resources::bindInstanceAttributes(size_t firstInstance) {
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t base = firstInstance * sizeof(RenderInstance);
    const GLsizei stride = sizeof(RenderInstance);
    for (GLuint i = 0; i < 6; ++i)
        gl::VertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, offset(base + i * sizeof(Vec4)));
}

void Resources::evictUnused() {
    // Copies of meshes and textures that no longer exist; a render texture's image lives only
    // on the card, so nothing is dropped while its texture is alive.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            gl::DeleteVertexArrays(1, &it->second.vao);
            gl::DeleteBuffers(1, &it->second.vertices);
            gl::DeleteBuffers(1, &it->second.indices);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            gl::DeleteTextures(1, &it->second.texture);
            if (auto stream = instanceStreams_.find(it->first); stream != instanceStreams_.end()) {
                gl::DeleteBuffers(1, &stream->second.buffer);
                instanceStreams_.erase(stream);
            }
            if (it->second.framebuffer) gl::DeleteFramebuffers(1, &it->second.framebuffer);
            if (it->second.depth) gl::DeleteRenderbuffers(1, &it->second.depth);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace glr

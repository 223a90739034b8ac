// GlResources.h — what the OpenGL passes share: the card's copies of meshes, textures and render
// targets (made on first use, refreshed when their version moves, freed when their owner is gone),
// the instance streams, and building programs from the shader files.
#pragma once
#include "platform/render/GlApi.h"
#include "platform/render/Renderer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Mesh;
class RenderTexture;
class Texture2D;

namespace glr {

struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    std::weak_ptr<const void> owner; // expired: the mesh is gone
};

struct GpuTexture {
    GLuint texture = 0;
    uint64_t version = 0;
    bool srgb = false;               // stored sRGB-encoded: sampling gives linear values
    std::weak_ptr<const void> owner; // expired: the texture is gone
    // Render targets
    GLuint framebuffer = 0, depth = 0;
    int width = 0, height = 0;
};

inline void* offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

// How the card's copy of a texture is sampled: wrap, magnifying and minifying filters (mipmapped
// when the texture is filtered, not drawn into, and larger than 4 texels a side).
struct Sampling {
    GLint wrap = GL_CLAMP_TO_EDGE, magnify = GL_LINEAR, minify = GL_LINEAR;
};
Sampling samplingOf(const Texture2D& texture);
// A sampler object with these settings (the caller deletes it).
GLuint createSampler(const Sampling& sampling);

// A program from two files of the shaders folder, each preceded by the version line and `defines`;
// 0 with the reason logged when a file is missing or the source does not build.
GLuint buildProgram(const std::filesystem::path& shaderDir, const std::string& vertexFile,
                    const std::string& fragmentFile, const std::string& defines = {});

class Resources {
public:
    explicit Resources(std::filesystem::path shaderDir);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const std::filesystem::path& shaderDir() const { return shaderDir_; }

    // The card's copy of `texture` (the white texel for null); `srgb` says how it is stored.
    GLuint texture(const Texture2D* texture, bool* srgb = nullptr);
    GpuTexture& renderTarget(RenderTexture& texture);
    GpuMesh& mesh(const Mesh& mesh);

    // Makes the instances of the view drawing into `target` (0: the screen) current: uploaded when
    // they differ from what the buffer holds.
    void useInstances(uint64_t target, const std::vector<RenderInstance>& instances);
    // Points the instance attributes of the bound vertex array at the batch's first instance.
    void bindInstanceAttributes(size_t firstInstance);

    // Streams `bytes` into `buffer`, growing it as needed and orphaning the old storage.
    static void upload(GLuint& buffer, GLenum target, size_t& capacity, const void* data, size_t bytes);
    void evictUnused();

    GLuint emptyVao() const { return emptyVao_; }

private:
    struct InstanceStream {
        GLuint buffer = 0;
        size_t capacity = 0; // bytes
        std::vector<RenderInstance> uploaded;
    };
    std::filesystem::path shaderDir_;
    std::unordered_map<uint64_t, InstanceStream> instanceStreams_;
    GLuint instanceBuffer_ = 0; // the stream of the view being drawn
    GLuint emptyVao_ = 0;
    GLuint white_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
};

} // namespace glr

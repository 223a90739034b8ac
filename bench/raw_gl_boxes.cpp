// raw_gl_boxes.cpp — the reference for `storekeeper --bench-render`: the same 2,000 boxes, floor,
// lights and fog drawn by a minimal OpenGL 3.3 program straight on SDL2, instanced, with the
// instance data uploaded once and the light count fixed in the shaders. What the engine's
// renderer costs is the difference between the two frame rates.
//
//   raw_gl_boxes [--width W] [--height H] [--seconds S]
#include "platform/Math.h"
#include "platform/render/GlApi.h"
#include "platform/render/Primitives.h"

#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Boxes are sorted into groups by texture, and the instance data of all groups plus the floor is
// laid end to end in a single buffer. Each frame computes a camera from the elapsed time, then for
// each group points the instance attributes at that group's range, binds its texture and issues
// one instanced draw; the floor follows as a draw of one instance. Attribute pointers are recorded
// in the bound vertex array and uniforms go to the program in use, so both must be bound first.
// Frames are counted only after a second of warm-up.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vFlatLight;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vWorld = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    mat3 m = transpose(mat3(iRow0.xyz, iRow1.xyz, iRow2.xyz));
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(s2, vec3(1e-8)));
    vUv = aUv;
    vColor = iColor;
    vFlatLight = uAmbient + uSunColor * max((dot(normalize(vNormal), -uSunDirection) + 0.15) / 1.15, 0.0);
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

// The light of each lamp falls with the square of k: a lamp of range 18 seen from 9 units away has
// k = 0.5 and gives a quarter of its strength. The 0.15 offset lets light reach slightly past the
// edge of the lit side. Fog is linear between start and end, so with 30 and 90 a point 60 units
// away is half fog.
const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vFlatLight;
uniform sampler2D uTexture;
uniform vec3 uCamera;
uniform vec4 uLamp[3];      // position, range
uniform vec3 uLampColor[3];
uniform vec3 uFog;          // start, end
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    vec3 light = vFlatLight;
    for (int i = 0; i < 3; ++i) {
        vec3 d = uLamp[i].xyz - vWorld;
        float distance = length(d);
        float k = clamp(1.0 - distance / uLamp[i].w, 0.0, 1.0);
        light += uLampColor[i] * max((dot(n, d / max(distance, 1e-4)) + 0.15) / 1.15, 0.0) * k * k;
    }
    float f = clamp((length(vWorld - uCamera) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    fragColor = vec4(mix(base.rgb * light, uFogColor, f), base.a);
}
)";

// Four consecutive Vec4 that feed attributes 3 to 6, so the field order must match the shader's
// locations. The vertex shader multiplies positions by the rows and divides normals by the squared
// column lengths, which keeps them correct under rotation and uneven scale.
struct Instance {
    Vec4 rows[3];
    Vec4 color;
};

// Boxes that share a texture and therefore one draw call. The field first counts instances, not
// bytes, and is set once the groups are joined into one buffer.
struct Group {
    GLuint texture = 0;
    std::vector<Instance> instances;
    GLint first = 0;
};

// Ends the program with status 1 when compilation fails, so a returned shader has always compiled.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = gl::CreateShader(kind);
    // The null length array tells GL that the source ends at its terminating zero.
    gl::ShaderSource(shader, 1, &source, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        gl::GetShaderInfoLog(shader, sizeof info, nullptr, info);
        std::fprintf(stderr, "raw_gl_boxes: shader: %s\n", info);
        std::exit(1);
    }
    return shader;
}

// glm indexes a matrix by column and then row, so each output row gathers one component from all
// four columns, with the translation in w. A scale of 0.5 moved to x = 3 gives row 0 as (0.5, 0,
// 0, 3). The fourth row is dropped, which is correct only for affine matrices.
Instance instanceOf(const Mat4& m, Vec4 color) {
    Instance out;
    for (int r = 0; r < 3; ++r)
        out.rows[r] = Vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
    out.color = color;
    return out;
}

// Maps 0 to 23 around the colour wheel, lifted so that no channel falls below 0.25. For i = 8 the
// hue is 2, so r = 0, g = 1, b = 0 and the colour is (0.25, 0.95, 0.25).
Vec4 hueColor(int i) {
    const float hue = float(i) / 24.0f * 6.0f;
    const float r = std::clamp(std::fabs(hue - 3.0f) - 1.0f, 0.0f, 1.0f);
    const float g = std::clamp(2.0f - std::fabs(hue - 2.0f), 0.0f, 1.0f);
    const float b = std::clamp(2.0f - std::fabs(hue - 4.0f), 0.0f, 1.0f);
    return Vec4(0.25f + 0.7f * r, 0.25f + 0.7f * g, 0.25f + 0.7f * b, 1.0f);
}

// The vector must hold width * height pixels, since GL reads that many from its pointer. The bytes
// are read in memory order, so on a little-endian machine the lowest byte of each value is red.
// The new texture stays bound.
GLuint makeTexture(int width, int height, const std::vector<uint32_t>& pixels) {
    GLuint texture = 0;
    gl::GenTextures(1, &texture);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The minifying filter below samples the mip levels, and without them the texture would be
    // incomplete.
    gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

// A vertex array of a mesh with the instance attributes reading `instances` from `first` on.
GLuint meshArray(const MeshData& data, GLuint instances, GLsizei& indexCount) {
    std::vector<float> vertices;
    for (size_t i = 0; i < data.positions.size(); ++i) {
        const Vec3 p = data.positions[i], n = data.normals[i];
        const Vec2 uv = data.uvs[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    GLuint vao = 0, vbo = 0, ibo = 0;
    gl::GenVertexArrays(1, &vao);
    gl::BindVertexArray(vao);
    gl::GenBuffers(1, &vbo);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                   GL_STATIC_DRAW);
    // Position, normal and uv start at floats 0, 3 and 6 of each 8-float vertex, which is a * 3
    // for each attribute; only the uv has two components.
    for (GLuint a = 0; a < 3; ++a) {
        gl::EnableVertexAttribArray(a);
        gl::VertexAttribPointer(a, a == 2 ? 2 : 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                                reinterpret_cast<void*>(size_t(a * 3) * sizeof(float)));
    }
    // The vertex array remembers the element buffer bound while it is current, so the draws need
    // only bind the array.
    gl::GenBuffers(1, &ibo);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                   data.indices.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ARRAY_BUFFER, instances);
    // Divisor 1 advances these attributes once per box instead of once per vertex. Their pointers
    // are left to pointInstances, which has to run before a draw.
    for (GLuint a = 3; a <= 6; ++a) {
        gl::EnableVertexAttribArray(a);
        gl::VertexAttribDivisor(a, 1);
    }
    indexCount = GLsizei(data.indices.size());
    return vao;
}

void set3(GLint location, Vec3 v) {
    gl::Uniform3fv(location, 1, glm::value_ptr(v));
}

// The instanced draw call used here takes no starting instance, so the start is moved into the
// pointers instead. With 64-byte instances, first = 1000 puts attribute 4 at byte 1000 * 64 + 16 =
// 64016. The change lands in the currently bound vertex array.
void pointInstances(GLuint instances, GLint first) {
    gl::BindBuffer(GL_ARRAY_BUFFER, instances);
    for (GLuint a = 0; a < 4; ++a)
        gl::VertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                reinterpret_cast<void*>(size_t(first) * sizeof(Instance) + a * sizeof(Vec4)));
}

} // namespace

int main(int argc, char** argv) {
    int width = 1280, height = 720;
    double measureSeconds = 5.0;
    // Options are read in name and value pairs; an unknown pair is skipped and a last name without
    // a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--width")) width = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--height")) height = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--seconds")) measureSeconds = std::atof(argv[i + 1]);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "raw_gl_boxes: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("raw_gl_boxes", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_OPENGL);
    // Creating the context also makes it current, which must happen before the GL functions are
    // loaded.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context || !gl::load(SDL_GL_GetProcAddress)) {
        std::fprintf(stderr, "raw_gl_boxes: no OpenGL 3.3 context: %s\n", SDL_GetError());
        return 1;
    }
    // Asks for swaps that do not wait for the display; otherwise its refresh rate would cap the
    // result.
    SDL_GL_SetSwapInterval(0);

    const GLuint program = gl::CreateProgram();
    gl::AttachShader(program, compile(GL_VERTEX_SHADER, kVertex));
    gl::AttachShader(program, compile(GL_FRAGMENT_SHADER, kFragment));
    gl::LinkProgram(program);
    gl::UseProgram(program);
    auto uniform = [&](const char* name) { return gl::GetUniformLocation(program, name); };

    // The boxes as the engine's benchmark scene lays them out: 48 looks, a quarter with labels.
    std::vector<Group> groups(5);
    // A single white pixel leaves the instance colour unchanged, so untextured boxes and the floor
    // can use the same shader.
    groups[0].texture = makeTexture(1, 1, {0xffffffffu});
    for (int t = 0; t < 4; ++t) {
        std::vector<uint32_t> pixels(32 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Bands four texels wide, slanted more as t grows: in row 0, x = 0 to 3 is white
                // and x = 4 to 7 is coloured.
                const bool stripe = ((x + y * (t + 1)) / 4) % 2 == 0;
                pixels[size_t(y * 32 + x)] =
                    stripe ? 0xffffffffu : (0xff000000u | (160u << 16) | (90u << 8) | uint32_t(60 * t));
            }
        groups[size_t(t + 1)].texture = makeTexture(32, 32, pixels);
    }
    const int boxes = 2000;
    // sqrt(2500) gives 50 columns, and so 40 rows.
    const int columns = int(std::ceil(std::sqrt(float(boxes) * 1.25f)));
    for (int i = 0; i < boxes; ++i) {
        // 7 shares no factor with 48, so any 48 consecutive boxes show every look once.
        const int look = (i * 7) % 48;
        const int cx = i % columns, cz = i / columns;
        // Five sizes from 0.5 to 0.8; i = 2 gives 14 % 5 = 4 and thus 0.8.
        const float size = 0.5f + 0.3f * float((i * 7) % 5) / 4.0f;
        const Vec3 position((float(cx) - float(columns) * 0.5f) * 1.1f, size * 0.5f,
                            (float(cz) - float(boxes / columns) * 0.5f) * 1.1f);
        // Applied right to left: scale, turn about y, then move, so the turn does not swing the
        // box around the scene's origin.
        const Mat4 model = glm::translate(Mat4(1.0f), position) *
                           glm::mat4_cast(math::fromEuler({0.0f, float((i * 37) % 90), 0.0f})) *
                           glm::scale(Mat4(1.0f), Vec3(size));
        const Vec4 color = hueColor(look < 24 ? look : look - 24);
        // Looks 0 to 23 go to the white texture and each later run of six to one striped texture:
        // 24 to 29 to group 1, 42 to 47 to group 4.
        groups[look < 24 ? 0 : size_t(1 + (look - 24) / 6)].instances.push_back(instanceOf(model, color));
    }
    const Instance floor = instanceOf(glm::scale(Mat4(1.0f), Vec3(8.0f, 1.0f, 8.0f)),
                                      Vec4(0x80 / 255.0f, 0x88 / 255.0f, 0x90 / 255.0f, 1.0f));

    // Uploaded once: nothing of it changes while the camera circles.
    std::vector<Instance> all;
    // Groups are copied in order, so each one occupies the unbroken range that a single instanced
    // draw needs.
    for (Group& g : groups) {
        g.first = GLint(all.size());
        all.insert(all.end(), g.instances.begin(), g.instances.end());
    }
    const GLint floorIndex = GLint(all.size());
    all.push_back(floor);
    GLuint instances = 0;
    gl::GenBuffers(1, &instances);
    gl::BindBuffer(GL_ARRAY_BUFFER, instances);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(Instance)), all.data(), GL_STATIC_DRAW);
    GLsizei boxIndices = 0, planeIndices = 0;
    const GLuint boxArray = meshArray(primitives::box(), instances, boxIndices);
    const GLuint planeArray = meshArray(primitives::plane(), instances, planeIndices);

    // This is the direction the light travels; the shader negates it to get the direction towards
    // the sun.
    const Vec3 sun = math::fromEuler({55.0f, -30.0f, 0.0f}) * Vec3(0, 0, 1);
    set3(uniform("uAmbient"), Vec3(0.18f, 0.18f, 0.2f));
    gl::Uniform3fv(uniform("uSunDirection"), 1, glm::value_ptr(sun));
    set3(uniform("uSunColor"), Vec3(0.7f, 0.7f, 0.7f));
    const Vec4 lamps[3] = {{-12, 4, -8, 18}, {10, 4, 6, 18}, {0, 4, 14, 18}};
    const Vec3 lampColors[3] = {Vec3(1.0f, 0xd0 / 255.0f, 0xa0 / 255.0f) * 1.2f,
                                Vec3(0xa0 / 255.0f, 0xd0 / 255.0f, 1.0f) * 1.2f,
                                Vec3(1.0f, 0xa0 / 255.0f, 0xe0 / 255.0f) * 1.2f};
    // Uploads all three lamps from the address of the first, with the range in w.
    gl::Uniform4fv(uniform("uLamp"), 3, glm::value_ptr(lamps[0]));
    gl::Uniform3fv(uniform("uLampColor"), 3, glm::value_ptr(lampColors[0]));
    set3(uniform("uFog"), Vec3(30.0f, 90.0f, 0.0f));
    set3(uniform("uFogColor"), Vec3(0x1a / 255.0f, 0x1d / 255.0f, 0x22 / 255.0f));
    gl::Uniform1i(uniform("uTexture"), 0);
    const GLint viewProjection = uniform("uViewProjection"), cameraPosition = uniform("uCamera");
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_CULL_FACE);
    gl::Viewport(0, 0, width, height);
    gl::ClearColor(0x6f / 255.0f, 0x8f / 255.0f, 0xb0 / 255.0f, 1.0f);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    bool quit = false;
    auto frame = [&] {
        for (SDL_Event e; SDL_PollEvent(&e);)
            quit = quit || e.type == SDL_QUIT;
        // The angle follows the clock, not the frame count, so a faster machine sees the same
        // path: 0.2 radians a second, or about 31 seconds a circle.
        const float angle = float(seconds(Clock::now() - start)) * 0.2f;
        const Vec3 eye(std::sin(angle) * 46.0f, 46.0f, -std::cos(angle) * 46.0f);
        // Left-handed view, with depth mapped to the -1 to 1 range that OpenGL clips to.
        const Mat4 vp =
            glm::perspectiveLH_NO(glm::radians(60.0f), float(width) / float(height), 0.1f, 200.0f) *
            glm::lookAtLH(eye, Vec3(0.0f), Vec3(0, 1, 0));
        gl::UniformMatrix4fv(viewProjection, 1, GL_FALSE, glm::value_ptr(vp));
        gl::Uniform3fv(cameraPosition, 1, glm::value_ptr(eye));
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindVertexArray(boxArray);
        for (const Group& g : groups) {
            pointInstances(instances, g.first);
            gl::BindTexture(GL_TEXTURE_2D, g.texture);
            gl::DrawElementsInstanced(GL_TRIANGLES, boxIndices, GL_UNSIGNED_INT, nullptr,
                                      GLsizei(g.instances.size()));
        }
        gl::BindVertexArray(planeArray);
        pointInstances(instances, floorIndex);
        gl::BindTexture(GL_TEXTURE_2D, groups[0].texture);
        gl::DrawElementsInstanced(GL_TRIANGLES, planeIndices, GL_UNSIGNED_INT, nullptr, 1);
        SDL_GL_SwapWindow(window);
    };
    // Uncounted warm-up, so first-use costs in the driver stay out of the result.
    while (seconds(Clock::now() - start) < 1.0 && !quit)
        frame();
    const auto measured = Clock::now();
    int frames = 0;
    while (seconds(Clock::now() - measured) < measureSeconds && !quit) {
        frame();
        ++frames;
    }
    // Read again after the loop because the last frame can run past the limit; dividing by the
    // requested time would overstate the rate.
    const double elapsed = seconds(Clock::now() - measured);
    std::printf("raw-gl: 2000 boxes at %dx%d: %.1f frames per second (%d frames in %.2f s)\n", width, height,
                double(frames) / elapsed, frames, elapsed);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// GlRenderer.h — the OpenGL 3.3 core back end of the Renderer: instanced lit meshes with
// per-pixel lighting, fog and a filmic tone map, the sky, render targets, debug lines and the UI
// overlay; at high quality also the sun's shadow map, the baked ground occlusion and smooth
// edges. Each pass is a file of gl/ with its shaders under the assets' "shaders/".
// Needs a current context with the functions loaded (Window does both).
#pragma once
#include "platform/render/Renderer.h"

#include <filesystem>
#include <memory>

class GlRenderer final : public RenderBackend {
public:
    // Null (with the reason logged) when a shader file is missing or does not build here.
    // `softwareRasteriser`: the driver draws on the processor; high quality then smooths edges
    // with a filter instead of multisampling.
    static std::unique_ptr<GlRenderer> create(const std::filesystem::path& shaderDir,
                                              bool softwareRasteriser);
    ~GlRenderer() override;

    void drawView(const RenderView& view) override;
    void drawLines(const RenderView& view, const std::vector<DebugLineVertex>& vertices) override;
    void drawOverlay(const DrawList2D& list, int width, int height) override;
    void blit(const Texture2D& source, RenderTexture& destination) override;
    void readPixels(RenderTexture& texture) override;
    void drawBrush(const Texture2D& brush, RenderTexture& target, const BrushStamp& stamp) override;
    void endFrame() override;

    struct State;

private:
    GlRenderer();
    std::unique_ptr<State> state_;
};

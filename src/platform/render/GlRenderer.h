// GlRenderer.h — the OpenGL 3.3 core back end of the Renderer: instanced lit meshes with
// per-pixel lighting and fog, render targets, debug lines and the UI overlay. Needs a current
// context with the functions loaded (Window does both).
#pragma once
#include "platform/render/Renderer.h"

#include <cstdint>
#include <memory>

class GlRenderer final : public RenderBackend {
public:
    // Null (with the reason logged) when the shaders do not build on this context.
    static std::unique_ptr<GlRenderer> create();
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

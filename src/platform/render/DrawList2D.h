// DrawList2D.h — screen-space triangles the UI hands to the renderer each frame.
// Positions are pixels from the top-left corner; a null texture means flat colour.
#pragma once
#include "platform/Math.h"
#include "platform/render/Texture2D.h"

#include <cstdint>
#include <vector>

struct UiVertex {
    Vec2 position; // pixels
    Vec2 uv;
    Color color;
};

struct UiDrawCommand {
    const Texture2D* texture = nullptr; // null: flat colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Scissor rectangle in pixels (x, y from the top-left, width, height); zero width = none.
    Vec4 clip{0.0f};
    bool alphaTexture = false; // the texture's alpha is coverage (glyphs): colour comes from vertices
};

struct DrawList2D {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

// The frame's UI triangles: the UI fills `list` during onRender before the renderer (which runs
// with a higher frame order) draws it over the 3D view. Tests fill and read it without a window.
#include "platform/WorldSystem.h"
class World;
class UiOverlay final : public WorldSystem {
public:
    explicit UiOverlay(World&) {}
    DrawList2D list;
    // Whether the canvases paint into `list`. A run that never shows a frame (headless, benchmarks)
    // turns it off: the UI is then laid out, placed and routed exactly as before, only its
    // triangles are not made and `list` stays empty.
    bool painted = true;
};

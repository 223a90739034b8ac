/*
 * Turns shapes into triangles in a shared draw list, batching neighbours that use the same
 * texture, alpha flag and clip. A rectangle is mapped to pixels and passed on as a quad; quads and
 * fans first obtain a command, then append vertices and indices and raise that command's index
 * count.
 */
#include "platform/ui/UiBehaviour.h"

UiDrawCommand& UiPainter::command(const Texture2D* texture, bool alphaTexture) {
    // Only the last command may be extended: joining an earlier one would change the order in
    // which shapes cover each other.
    if (!list_.commands.empty()) {
        UiDrawCommand& last = list_.commands.back();
        if (last.texture == texture && last.alphaTexture == alphaTexture && last.clip == clip_) return last;
    }
    UiDrawCommand c;
    c.texture = texture;
    c.alphaTexture = alphaTexture;
    c.clip = clip_;
    // The range starts at the current end of the indices, so callers must ask for the command
    // before they append any.
    c.firstIndex = uint32_t(list_.indices.size());
    list_.commands.push_back(c);
    return list_.commands.back();
}

void UiPainter::rect(const Affine2& toScreen, const UiRect& r, Vec4 uv, Color color, const Texture2D* texture,
                     bool alphaTexture) {
    const Vec2 lo = r.min, hi = r.max();
    const Vec2 points[4] = {toScreen.apply({lo.x, hi.y}), toScreen.apply({hi.x, hi.y}),
                            toScreen.apply({hi.x, lo.y}), toScreen.apply({lo.x, lo.y})};
    const Vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
    quad(points, uvs, color, texture, alphaTexture);
}

void UiPainter::quad(const Vec2 (&points)[4], const Vec2 (&uvs)[4], Color color, const Texture2D* texture,
                     bool alphaTexture) {
    // Leaving before command() avoids an empty batch for an invisible shape.
    if (color.a <= 0.0f) return;
    UiDrawCommand& c = command(texture, alphaTexture);
    const uint32_t base = uint32_t(list_.vertices.size());
    for (int i = 0; i < 4; ++i)
        list_.vertices.push_back({points[i], uvs[i], color});
    // Two triangles share the diagonal from corner 0 to corner 2.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        list_.indices.push_back(base + i);
    c.indexCount += 6;
}

void UiPainter::fan(const Vec2* points, const Vec2* uvs, int count, Color color, const Texture2D* texture) {
    if (color.a <= 0.0f || count < 3) return;
    UiDrawCommand& c = command(texture, false);
    const uint32_t base = uint32_t(list_.vertices.size());
    for (int i = 0; i < count; ++i)
        list_.vertices.push_back({points[i], uvs[i], color});
    // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4, which is (5 - 2) * 3 = 9 indices.
    for (int i = 1; i + 1 < count; ++i) {
        list_.indices.push_back(base);
        list_.indices.push_back(base + uint32_t(i));
        list_.indices.push_back(base + uint32_t(i) + 1);
    }
    c.indexCount += uint32_t(count - 2) * 3;
}

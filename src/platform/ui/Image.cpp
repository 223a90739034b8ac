#include "platform/ui/Image.h"

#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>

void Image::draw(UiPainter& painter, const UiNode& node) {
    const Color color = drawColor(node);
    if (color.a <= 0.0f) return;
    UiRect r = node.rect;
    if (preserveAspect && sprite && r.size.x > 0.0f && r.size.y > 0.0f) {
        // Aspect of the part shown, not of the whole texture: a 200x100 sprite shown whole gives
        // 2, so in a 100x100 rectangle the height drops to 50 and the image stays centred.
        const float spriteAspect =
            float(sprite->width()) * uvRect.z / std::max(1e-6f, float(sprite->height()) * uvRect.w);
        const float rectAspect = r.size.x / r.size.y;
        Vec2 size = r.size;
        if (spriteAspect > rectAspect)
            size.y = r.size.x / spriteAspect;
        else
            size.x = r.size.y * spriteAspect;
        r = {r.center() - size * 0.5f, size};
    }
    Vec4 uv{uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w};
    if (!filled) {
        if (sliced && sprite)
            drawSliced(painter, node, r, color);
        else
            painter.rect(node.toScreen, r, uv, color, sprite);
        return;
    }
    const float amount = math::clamp01(fillAmount);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
        drawRadial(painter, node, r, color);
        return;
    }
    // A bar keeps the part of the rectangle (and of the sprite) on its filled side.
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    const float full = r.size[axis];
    const float uvFull = uv[axis + 2] - uv[axis];
    // With a width of 200 and an amount of 0.25, filling from the end moves the left edge by 150
    // and starts u at 0.75 of its span, leaving the last 50 units.
    if (fillFromEnd) {
        r.min[axis] += full * (1.0f - amount);
        uv[axis] += uvFull * (1.0f - amount);
    } else {
        uv[axis + 2] = uv[axis] + uvFull * amount;
    }
    r.size[axis] = full * amount;
    painter.rect(node.toScreen, r, uv, color, sprite);
}

// Nine quads: the corners keep their size (shrunk evenly when the rectangle is too small for them).
void Image::drawSliced(UiPainter& painter, const UiNode& node, const UiRect& r, Color color) const {
    const float ppu = spritePixelsPerUnit > 0.0f ? spritePixelsPerUnit : 1.0f;
    Vec4 b = border / ppu; // left, right, top, bottom in canvas units
    const float fitX = b.x + b.y > r.size.x ? r.size.x / (b.x + b.y) : 1.0f;
    const float fitY = b.z + b.w > r.size.y ? r.size.y / (b.z + b.w) : 1.0f;
    b.x *= fitX, b.y *= fitX, b.z *= fitY, b.w *= fitY;
    const float xs[4] = {r.min.x, r.min.x + b.x, r.max().x - b.y, r.max().x};
    const float ys[4] = {r.min.y, r.min.y + b.w, r.max().y - b.z, r.max().y};
    const Vec2 texels(float(sprite->width()), float(sprite->height()));
    const float us[4] = {uvRect.x, uvRect.x + border.x / texels.x, uvRect.x + uvRect.z - border.y / texels.x,
                         uvRect.x + uvRect.z};
    const float vs[4] = {uvRect.y, uvRect.y + border.w / texels.y, uvRect.y + uvRect.w - border.z / texels.y,
                         uvRect.y + uvRect.w};
    const bool plain = plainMiddle({us[1], vs[1], us[2], vs[2]});
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const UiRect cell{{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}};
            if (cell.size.x <= 0.0f || cell.size.y <= 0.0f) continue;
            const bool middle = i == 1 && j == 1;
            painter.rect(node.toScreen, cell, {us[i], vs[j], us[i + 1], vs[j + 1]}, color,
                         middle && plain ? nullptr : sprite);
        }
}

bool Image::plainMiddle(Vec4 uv) const {
    if (plainSprite_ == sprite->id() && plainVersion_ == sprite->version() && plainUv_ == uv)
        return plainMiddle_;
    plainSprite_ = sprite->id();
    plainVersion_ = sprite->version();
    plainUv_ = uv;
    // The texels under the middle and the ring round it that filtering blends in.
    const int w = sprite->width(), h = sprite->height();
    const int x0 = std::max(0, int(std::floor(std::min(uv.x, uv.z) * float(w))) - 1);
    const int x1 = std::min(w - 1, int(std::ceil(std::max(uv.x, uv.z) * float(w))));
    const int y0 = std::max(0, int(std::floor(std::min(uv.y, uv.w) * float(h))) - 1);
    const int y1 = std::min(h - 1, int(std::ceil(std::max(uv.y, uv.w) * float(h))));
    plainMiddle_ = x0 <= x1 && y0 <= y1 && !sprite->repeat && !sprite->isRenderTexture();
    for (int y = y0; y <= y1 && plainMiddle_; ++y)
        for (int x = x0; x <= x1 && plainMiddle_; ++x) {
            const Color32 p = sprite->getPixel(x, y);
            plainMiddle_ = p.r == 255 && p.g == 255 && p.b == 255 && p.a == 255;
        }
    return plainMiddle_;
}

// A pie from the top, clockwise (counter-clockwise with fillFromEnd), as a fan around the centre.
void Image::drawRadial(UiPainter& painter, const UiNode& node, const UiRect& r, Color color) const {
    constexpr int kSegments = 48;
    Vec2 points[kSegments + 2];
    Vec2 uvs[kSegments + 2];
    const Vec2 center = r.center();
    const Vec2 half = r.size * 0.5f;
    auto uvAt = [&](Vec2 local) {
        const Vec2 t = (local - r.min) / glm::max(r.size, Vec2(1e-6f));
        return Vec2(uvRect.x + t.x * uvRect.z, uvRect.y + t.y * uvRect.w);
    };
    // Points on the rectangle's edge at each angle, so a full fill covers the whole rectangle.
    auto edgePoint = [&](float angle) {
        // Angle 0 points up and grows clockwise. The ray stops at the side it meets first; an axis
        // it barely moves along gets a huge distance, which avoids dividing by zero.
        const Vec2 dir(std::sin(angle), std::cos(angle));
        const float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
        const float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
        return center + dir * std::min(tx, ty);
    };
    const float sweep = math::clamp01(fillAmount) * 2.0f * math::kPi;
    // Steps follow the amount so that a slice spans at most 7.5 degrees: 0.25 gives 12 steps. The
    // limit of 48 steps makes 49 rim points plus the centre, exactly the size of the arrays.
    const int steps = std::max(1, int(std::ceil(kSegments * math::clamp01(fillAmount))));
    points[0] = node.toScreen.apply(center);
    uvs[0] = uvAt(center);
    for (int i = 0; i <= steps; ++i) {
        const float a = sweep * float(i) / float(steps) * (fillFromEnd ? -1.0f : 1.0f);
        const Vec2 p = edgePoint(a);
        points[i + 1] = node.toScreen.apply(p);
        uvs[i + 1] = uvAt(p);
    }
    painter.fan(points, uvs, steps + 2, color, sprite);
}

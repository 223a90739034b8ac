#include "cleaning/StainCanvas.h"

#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace {
// Alpha 0..1 to the nearest 8-bit step.
uint8_t toByte(float alpha) {
    return uint8_t(alpha * 255.0f + 0.5f);
}

// The brush's centre and radius in pixels; false when they describe no brush at all.
bool brushInPixels(const Texture2D& texture, Vec2 uv, float radius, float amount, float& centreX,
                   float& centreY, float& radiusPixels) {
    centreX = uv.x * float(texture.width());
    centreY = uv.y * float(texture.height());
    radiusPixels = float(texture.width()) * radius;
    return std::isfinite(centreX) && std::isfinite(centreY) && radiusPixels >= 0.0f && amount >= 0.0f;
}

// A pixel index from a coordinate that may be far outside the image (or infinite), clamped first.
int clampedIndex(double coordinate, int lo, int hi) {
    return int(std::clamp(coordinate, double(lo), double(hi)));
}

// First and last pixel index (inclusive) along one axis a brush can reach, clipped to [0, size).
// One pixel of margin on each side keeps the box a superset of what the per-pixel test accepts
// whatever the rounding of the distance.
bool brushSpan(float centre, float radiusPixels, int size, int& first, int& last) {
    const double lo = std::floor(double(centre) - double(radiusPixels)) - 1.0;
    const double hi = std::ceil(double(centre) + double(radiusPixels)) + 1.0;
    first = clampedIndex(lo, 0, size);
    last = clampedIndex(hi, -1, size - 1);
    return first <= last;
}
} // namespace

StainCanvas::StainCanvas(const Texture2D& source)
    : texture_(std::make_shared<Texture2D>(source)), alpha_(texture_->getPixels().size()) {
    const std::vector<Color32>& pixels = texture_->getPixels();
    for (size_t i = 0; i < pixels.size(); ++i) {
        alpha_[i] = float(pixels[i].a) / 255.0f;
        if (alpha_[i] <= 0.0f) ++transparent_;
    }
    texture_->apply();
}

int StainCanvas::width() const {
    return texture_->width();
}

int StainCanvas::height() const {
    return texture_->height();
}

PixelRect StainCanvas::erase(Vec2 uv, float radius, float amount) {
    float cx = 0.0f, cy = 0.0f, r = 0.0f;
    if (!brushInPixels(*texture_, uv, radius, amount, cx, cy, r)) return {};
    const int w = texture_->width();
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!brushSpan(cx, r, w, x0, x1) || !brushSpan(cy, r, texture_->height(), y0, y1)) return {};

    Color32* pixels = texture_->pixelData();
    int changedX0 = w, changedX1 = -1, changedY0 = texture_->height(), changedY1 = -1;
    for (int y = y0; y <= y1; ++y) {
        // The brush's pixels in a row are one run (the test grows with the distance from the
        // centre): find its ends with the shared test, starting from the exact circle's.
        const float dy = float(y) - cy;
        const float halfWidth = std::sqrt(std::max(0.0f, r * r - dy * dy));
        int first = clampedIndex(std::floor(double(cx) - double(halfWidth)), x0, x1);
        int last = clampedIndex(std::ceil(double(cx) + double(halfWidth)), x0, x1);
        while (first > x0 && insideBrush(first - 1, y, cx, cy, r))
            --first;
        while (first <= last && !insideBrush(first, y, cx, cy, r))
            ++first;
        while (last < x1 && insideBrush(last + 1, y, cx, cy, r))
            ++last;
        while (last >= first && !insideBrush(last, y, cx, cy, r))
            --last;
        if (first > last) continue;

        const size_t row = size_t(y) * size_t(w);
        float* alpha = alpha_.data() + row;
        Color32* shown = pixels + row;
        int rowFirst = -1, rowLast = -1, cleared = 0;
        for (int x = first; x <= last; ++x) {
            const float before = alpha[x];
            if (before <= 0.0f) continue; // already clear: max(0, 0 - amount) changes nothing
            const float after = std::max(0.0f, before - amount);
            alpha[x] = after;
            shown[x].a = toByte(after);
            cleared += after <= 0.0f ? 1 : 0;
            if (rowFirst < 0) rowFirst = x;
            rowLast = x;
        }
        if (rowFirst < 0) continue;
        transparent_ += cleared;
        changedX0 = std::min(changedX0, rowFirst), changedX1 = std::max(changedX1, rowLast);
        changedY0 = std::min(changedY0, y), changedY1 = y;
    }
    if (changedX1 < 0) return {};
    const PixelRect changed{changedX0, changedY0, changedX1 - changedX0 + 1, changedY1 - changedY0 + 1};
    texture_->applyRect(changed.x, changed.y, changed.width, changed.height);
    return changed;
}

float StainCanvas::progress() const {
    return 100.0f * float(transparent_) / float(alpha_.size());
}

void StainCanvas::eraseFullScan(Vec2 uv, float radius, float amount) {
    float cx = 0.0f, cy = 0.0f, r = 0.0f;
    const bool brush = brushInPixels(*texture_, uv, radius, amount, cx, cy, r);
    std::vector<Color32> pixels = texture_->getPixels();
    std::vector<float> alpha = alpha_;
    const int w = texture_->width(), h = texture_->height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!brush || !insideBrush(x, y, cx, cy, r)) continue;
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            alpha[i] = std::max(0.0f, alpha[i] - amount);
            pixels[i].a = toByte(alpha[i]);
        }
    }
    alpha_ = std::move(alpha);
    texture_->setPixels(pixels);
    texture_->apply();
    transparent_ = int(std::count_if(alpha_.begin(), alpha_.end(), [](float a) { return a <= 0.0f; }));
}

float StainCanvas::progressFullScan() const {
    const auto clear = std::count_if(alpha_.begin(), alpha_.end(), [](float a) { return a <= 0.0f; });
    return 100.0f * float(clear) / float(alpha_.size());
}

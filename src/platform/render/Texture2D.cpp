#include "platform/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>

Color32 Color32::from(Color c) {
    auto to8 = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

Color Color32::toColor() const {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
}

Texture2D::Texture2D(int width, int height, Color32 fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(size_t(width_) * size_t(height_), fill) {}

Texture2D::Texture2D(const Texture2D& other)
    : name(other.name), filterLinear(other.filterLinear), repeat(other.repeat), colorData(other.colorData),
      width_(other.width_), height_(other.height_), pixels_(other.pixels_) {}

Texture2D& Texture2D::operator=(const Texture2D& other) {
    if (this == &other) return *this;
    name = other.name;
    filterLinear = other.filterLinear;
    repeat = other.repeat;
    colorData = other.colorData;
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    ++version_;
    dirtyWhole_ = true;
    return *this;
}

uint64_t Texture2D::nextId() {
    static std::atomic<uint64_t> counter{1};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

Color32 Texture2D::getPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void Texture2D::setPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * size_t(width_) + size_t(x)] = color;
}

bool Texture2D::setPixels(const std::vector<Color32>& pixels) {
    if (pixels.size() != pixels_.size()) return false;
    pixels_ = pixels;
    return true;
}

void Texture2D::fill(Color32 color) {
    std::fill(pixels_.begin(), pixels_.end(), color);
}

Color Texture2D::sample(Vec2 uv) const {
    const float fx = std::clamp(uv.x, 0.0f, 1.0f) * float(width_) - 0.5f;
    const float fy = std::clamp(uv.y, 0.0f, 1.0f) * float(height_) - 0.5f;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float tx = fx - float(x0), ty = fy - float(y0);
    const Color c00 = getPixel(x0, y0).toColor(), c10 = getPixel(x0 + 1, y0).toColor();
    const Color c01 = getPixel(x0, y0 + 1).toColor(), c11 = getPixel(x0 + 1, y0 + 1).toColor();
    return Color::lerp(Color::lerp(c00, c10, tx), Color::lerp(c01, c11, tx), ty);
}

void Texture2D::applyRect(int x, int y, int width, int height) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + std::max(width, 0), width_), y1 = std::min(y + std::max(height, 0), height_);
    if (x0 >= x1 || y0 >= y1) return;
    ++version_;
    if (dirtyX0_ == dirtyX1_) {
        dirtyX0_ = x0, dirtyY0_ = y0, dirtyX1_ = x1, dirtyY1_ = y1;
    } else {
        dirtyX0_ = std::min(dirtyX0_, x0), dirtyY0_ = std::min(dirtyY0_, y0);
        dirtyX1_ = std::max(dirtyX1_, x1), dirtyY1_ = std::max(dirtyY1_, y1);
    }
}

void Texture2D::dirtyRect(int& x, int& y, int& width, int& height) const {
    x = dirtyX0_, y = dirtyY0_, width = dirtyX1_ - dirtyX0_, height = dirtyY1_ - dirtyY0_;
}

void Texture2D::markUploaded() const {
    dirtyWhole_ = false;
    dirtyX0_ = dirtyY0_ = dirtyX1_ = dirtyY1_ = 0;
}

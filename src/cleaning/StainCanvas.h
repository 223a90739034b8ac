// StainCanvas.h — the broom's writable copy of one stain texture. Alpha is kept exactly per pixel
// beside the 8-bit image the renderer shows, so a slow scrub at a high frame rate still wears the
// stain away (an 8-bit alpha would round a decrease under half a step back to where it was). The
// brush touches only the pixels of its bounding box, keeps the count of fully transparent pixels
// as it goes and marks only the changed rectangle for upload.
#pragma once
#include "platform/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

class Texture2D;

// Pixels changed by one brush stroke, in texture pixels; empty when nothing changed.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

class StainCanvas {
public:
    // Copies every pixel of `source` into a new texture that this canvas then owns and writes.
    explicit StainCanvas(const Texture2D& source);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    int width() const;
    int height() const;
    const std::vector<float>& alpha() const { return alpha_; } // 0..1, row by row from the bottom

    // Takes `amount` of alpha (0..1) from every pixel (x, y) whose distance to the centre
    // (u × width, v × height) is at most `radius` × width pixels, never below 0. Colours are kept.
    // A NaN or infinite centre, a negative or NaN radius or amount changes nothing.
    PixelRect erase(Vec2 uv, float radius, float amount);

    int transparentPixels() const { return transparent_; }
    // Percent of fully transparent pixels, 0..100; those transparent in the source count too.
    float progress() const;

    // The plain form: reads, tests and writes back every pixel, and counts every pixel again. The
    // incremental form above must give exactly its pixels and progress; tests and the benchmark
    // compare the two.
    void eraseFullScan(Vec2 uv, float radius, float amount);
    float progressFullScan() const;

private:
    std::shared_ptr<Texture2D> texture_;
    std::vector<float> alpha_;
    int transparent_ = 0;
};

// The brush test both forms share, so they agree to the bit: distance to the centre at most the
// radius, compared squared.
inline bool insideBrush(int x, int y, float centreX, float centreY, float radiusPixels) {
    const float dx = float(x) - centreX, dy = float(y) - centreY;
    return dx * dx + dy * dy <= radiusPixels * radiusPixels;
}

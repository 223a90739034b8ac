// Texture2D.h — an RGBA8 image kept on the CPU; apply() marks it for upload by the renderer.
// Pixels are stored row by row from the bottom row up (texture coordinate v = 0 is the bottom).
#pragma once
#include "platform/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
    static Color32 from(Color c);
    Color toColor() const;
};

class Texture2D {
public:
    Texture2D(int width, int height, Color32 fill = {});
    // A copy is a new texture (its own id) with the same pixels and settings.
    Texture2D(const Texture2D& other);
    Texture2D& operator=(const Texture2D& other);
    virtual ~Texture2D() = default;

    int width() const { return width_; }
    int height() const { return height_; }
    std::string name;
    bool filterLinear = true; // false: nearest-neighbour sampling (pixel art, masks)
    bool repeat = false;      // wrap instead of clamping at the edges
    bool colorData = true;    // false: the values are data (occlusion, masks), read as stored, not as sRGB

    Color32 getPixel(int x, int y) const;
    void setPixel(int x, int y, Color32 color);
    const std::vector<Color32>& getPixels() const { return pixels_; }
    // Replaces every pixel; a list of the wrong size is refused and returns false.
    bool setPixels(const std::vector<Color32>& pixels);
    void fill(Color32 color);
    // Direct access for code that rewrites part of the image in place; call apply or applyRect after.
    Color32* pixelData() { return pixels_.data(); }
    // Colour at texture coordinate uv (0..1), bilinear.
    Color sample(Vec2 uv) const;

    // Marks the pixels changed; the renderer uploads them before the next draw that uses them.
    void apply() {
        ++version_;
        dirtyWhole_ = true;
    }
    // Marks only a rectangle (pixels, clipped to the image) changed: a renderer that holds the rest
    // uploads just the rectangles changed since its last upload.
    void applyRect(int x, int y, int width, int height);
    // What changed since the last markUploaded(): the whole image, or the union of the rectangles.
    bool dirtyWhole() const { return dirtyWhole_; }
    void dirtyRect(int& x, int& y, int& width, int& height) const;
    void markUploaded() const;
    uint64_t version() const { return version_; }
    // Unique for the program's life, so the renderer can key uploaded copies without trusting
    // addresses that may be reused.
    uint64_t id() const { return id_; }
    // A render texture's pixels are drawn by the renderer (see RenderTexture.h).
    bool isRenderTexture() const { return renderTarget_; }
    // Expires when this texture is destroyed, so the renderer frees its uploaded copy.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

    std::unique_ptr<Texture2D> clone() const { return std::make_unique<Texture2D>(*this); }

protected:
    bool renderTarget_ = false;

private:
    static uint64_t nextId();
    int width_, height_;
    std::vector<Color32> pixels_;
    uint64_t version_ = 1;
    mutable bool dirtyWhole_ = true;
    mutable int dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = 0, dirtyY1_ = 0; // half-open; empty when x0 == x1
    uint64_t id_ = nextId();
    std::shared_ptr<const char> lifetime_ = std::make_shared<const char>('\0');
};

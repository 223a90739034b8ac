// Camera.h — a perspective view of the world. Of several cameras, the enabled one with the
// highest depth draws the frame.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/RegistrySlot.h"

#include <cstdint>

class RenderTexture;

class Camera : public Component {
public:
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClipPlane = 0.1f;  // world units
    float farClipPlane = 500.0f; // world units
    float depth = 0.0f;          // higher draws over lower; the highest enabled one draws the frame
    Color backgroundColor = Color::fromHex(0x6f8fb0);
    RenderTexture* targetTexture = nullptr; // draw into this instead of the screen
    uint32_t cullingMask = 0xffffffffu;     // layers this camera draws (Layers::mask bits)

    // The camera that draws the frame, or null when none is enabled.
    static Camera* main(World& world);

    // Matrices for a viewport of the given aspect (width / height); left-handed, +Z forward.
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // Ray from the camera through a pixel (from the top-left corner of a viewport of `size` pixels).
    Ray screenPointToRay(Vec2 pixel, Vec2 size) const;
    // Ray through a pixel of the world's screen.
    Ray screenPointToRay(Vec2 pixel) const;
    // Pixel position (from the top-left) and depth along the view (z, world units) of a point.
    Vec3 worldToScreenPoint(Vec3 world, Vec2 size) const;
    Vec3 worldToScreenPoint(Vec3 world) const;

    FIELDS(Camera, fieldOfView, nearClipPlane, farClipPlane, depth, backgroundColor, cullingMask)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Renderer;
    RegistrySlot registryIndex_; // slot in the renderer's camera list while enabled
    // The view matrix as last worked out, and of which transform at which pose: labels and
    // markers that follow things on screen ask for it many times a frame.
    mutable Mat4 view_{1.0f};
    mutable ObjectHandle viewOf_{};
    mutable uint64_t viewPose_ = 0;
};

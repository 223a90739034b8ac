// RenderTexture.h — an image the renderer draws into: a camera's target, a blit destination or
// source. With a window its pixels live on the graphics card (Renderer::readPixels copies them
// back); headless, the CPU pixels are the image and blits copy them.
#pragma once
#include "platform/render/Texture2D.h"

class RenderTexture : public Texture2D {
public:
    RenderTexture(int width, int height, bool depthBuffer = true);

    bool hasDepthBuffer() const { return depthBuffer_; }

private:
    bool depthBuffer_;
};

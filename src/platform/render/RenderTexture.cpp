#include "platform/render/RenderTexture.h"

RenderTexture::RenderTexture(int width, int height, bool depthBuffer)
    : Texture2D(width, height, Color32{0, 0, 0, 0}), depthBuffer_(depthBuffer) {
    renderTarget_ = true;
}

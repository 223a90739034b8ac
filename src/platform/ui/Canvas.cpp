#include "platform/ui/Canvas.h"

#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace {
// Pixels per canvas unit before the UI scale.
float screenFit(const Canvas& canvas, const Screen& screen) {
    if (canvas.referenceResolution.x <= 0.0f || canvas.referenceResolution.y <= 0.0f || screen.width <= 0 ||
        screen.height <= 0)
        return 1.0f;
    // Blending in log space keeps the blend symmetric: twice as wide and half as high gives 1.
    const float byWidth = std::log2(float(screen.width) / canvas.referenceResolution.x);
    const float byHeight = std::log2(float(screen.height) / canvas.referenceResolution.y);
    return std::exp2(math::lerp(byWidth, byHeight, math::clamp01(canvas.matchWidthOrHeight)));
}
} // namespace

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScale > 0.0f ? constantScale : 1.0f;
    World& w = world();
    const Screen& screen = w.system<Screen>();
    const UiSystem& ui = w.system<UiSystem>();
    const FitKey key{screen.width,       screen.height, referenceResolution,
                     matchWidthOrHeight, ui.uiScale,    uiRoom.x < 0.0f ? ui.uiRoom : uiRoom};
    if (fitKnown_ && key == fitKey_) return fitFactor_;
    fitFactor_ = screenFit(*this, screen) * fittedUiScale(ui.uiScale);
    fitKey_ = key;
    fitKnown_ = true;
    return fitFactor_;
}

float Canvas::fittedUiScale(float wanted) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return 1.0f;
    const UiSystem& ui = world().system<UiSystem>();
    return ui.fittedUiScale(unscaledSize(), wanted, uiRoom.x < 0.0f ? ui.uiRoom : uiRoom);
}

Vec2 Canvas::unscaledSize() const {
    const Screen& screen = world().system<Screen>();
    if (scaleMode == ScaleMode::ConstantPixelSize) return screen.size() / scaleFactor();
    return screen.size() / screenFit(*this, screen);
}

namespace {
UiRect rectAt(const Screen& screen, float s) {
    return {Vec2(0.0f), screen.size() / s};
}
Affine2 toScreenAt(const Screen& screen, float s) {
    return {glm::mat2(s, 0.0f, 0.0f, -s), Vec2(0.0f, float(screen.height))};
}
} // namespace

UiRect Canvas::canvasRect() const {
    return rectAt(world().system<Screen>(), scaleFactor());
}

Affine2 Canvas::canvasToScreen() const {
    return toScreenAt(world().system<Screen>(), scaleFactor());
}

float Canvas::screenFrame(UiRect& rect, Affine2& toScreen) const {
    const float s = scaleFactor();
    const Screen& screen = world().system<Screen>();
    rect = rectAt(screen, s);
    toScreen = toScreenAt(screen, s);
    return s;
}

void Canvas::onEnable() {
    world().system<UiSystem>().addCanvas(*this);
}
void Canvas::onDisable() {
    if (UiSystem* ui = world().findSystem<UiSystem>()) ui->removeCanvas(*this);
}

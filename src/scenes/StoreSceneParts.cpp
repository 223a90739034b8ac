#include "scenes/StoreSceneParts.h"

#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "store/Doors.h"

void PlayerInputSwitch::onEnable() {
    if (FirstPersonController* p = player.get()) p->inputEnabled = true;
}

void PlayerInputSwitch::onDisable() {
    if (FirstPersonController* p = player.get()) p->inputEnabled = false;
}

void DoorwayCollider::update() {
    const Doors* d = doors.get();
    BoxCollider* c = blocker.get();
    if (d && c && c->enabled() == d->isDoorOpen) c->setEnabled(!d->isDoorOpen);
}

void WorldAnchoredLabel::start() {
    for (Graphic* g : gameObject().getComponentsInChildren<Graphic>(true))
        graphics_.emplace_back(*g);
}

void WorldAnchoredLabel::show(bool shown) {
    if (shown_ == int(shown)) return;
    shown_ = int(shown);
    for (const Ref<Graphic>& g : graphics_)
        if (Graphic* graphic = g.get()) graphic->setEnabled(shown);
}

void WorldAnchoredLabel::lateUpdate() {
    RectTransform* rect = gameObject().getComponent<RectTransform>();
    const Transform* target = anchor.get();
    const Camera* cam = camera.get();
    if (!rect || !target || !cam) return;
    const bool anchorShown = target->gameObject().activeInHierarchy();
    const Vec3 screen = cam->worldToScreenPoint(target->position());
    const bool visible = anchorShown && screen.z > 0.2f && screen.z < maxDistance;
    show(visible);
    if (!visible) return;
    const Canvas* canvas = rect->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const Vec2 screenSize = canvas ? canvas->canvasRect().size * scale : Vec2(1280.0f, 720.0f);
    // Anchored at the bottom-left corner: canvas units from there, y up.
    rect->anchorMin = rect->anchorMax = Vec2(0.0f);
    rect->anchoredPosition = Vec2(screen.x, screenSize.y - screen.y) / scale;
}

#include "uifx/ClearOfPanels.h"

#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

void ClearOfPanels::lateUpdate() {
    const bool nowClear = !overlapsAPanel();
    if (nowClear == clear) return;
    clear = nowClear;
    for (MeshRenderer* renderer : gameObject().getComponentsInChildren<MeshRenderer>(true))
        renderer->setEnabled(clear);
}

bool ClearOfPanels::overlapsAPanel() const {
    const Camera* camera = Camera::main(world());
    if (!camera) return false;
    const Vec2 size = world().system<Screen>().size();
    const Vec3 foot = camera->worldToScreenPoint(transform().position(), size);
    const Vec3 top = camera->worldToScreenPoint(transform().position() + Vec3(0.0f, height, 0.0f), size);
    if (foot.z <= 0.0f && top.z <= 0.0f) return false; // behind the camera: nothing is drawn anyway
    const float left = std::min(foot.x, top.x) - padding, right = std::max(foot.x, top.x) + padding;
    const float upper = std::min(foot.y, top.y) - padding, lower = std::max(foot.y, top.y) + padding;
    for (const Ref<RectTransform>& ref : panels) {
        const RectTransform* panel = ref.get();
        if (!panel || !panel->gameObject().activeInHierarchy()) continue;
        const Vec4 r = panel->screenRect(); // x, y from the top-left, width, height in pixels
        if (std::min(right, r.x + r.z) > std::max(left, r.x) &&
            std::min(lower, r.y + r.w) > std::max(upper, r.y))
            return true;
    }
    return false;
}

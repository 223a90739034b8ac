#include "flow/BackKey.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/services/ServicePanels.h"
#include "platform/ui/Canvas.h"

namespace {
// Where a panel is drawn: its canvas's sort order.
int drawOrder(GameObject& panel) {
    const Canvas* canvas = panel.getComponentInParent<Canvas>();
    return canvas ? canvas->sortOrder : 0;
}
} // namespace

void BackKey::add(GameObject& panel, std::function<void()> close) {
    panels.push_back(Panel{panel, std::move(close)});
}

bool BackKey::blocked() const {
    const ServicePanels& services = world().system<ServicePanels>();
    for (PanelKind kind : {PanelKind::FullScreenAd, PanelKind::Consent, PanelKind::RatePopup})
        if (services.top(kind)) return true;
    for (const Ref<GameObject>& cover : blockers)
        if (const GameObject* c = cover.get(); c && c->activeInHierarchy()) return true;
    return false;
}

const BackKey::Panel* BackKey::topmost() const {
    const Panel* top = nullptr;
    int topOrder = 0;
    for (const Panel& p : panels) {
        GameObject* panel = p.panel.get();
        if (!panel || !panel->activeInHierarchy()) continue;
        // Among panels of one canvas the later registered is the later drawn.
        const int order = drawOrder(*panel);
        if (!top || order >= topOrder) {
            top = &p;
            topOrder = order;
        }
    }
    return top;
}

void BackKey::update() {
    Input& input = world().system<Input>();
    if (!input.backPressed()) return;
    if (blocked()) {
        input.useBack();
        return;
    }
    const Panel* top = topmost();
    if (!top) return;
    input.useBack();
    if (top->close)
        top->close();
    else if (GameObject* panel = top->panel.get())
        panel->setActive(false);
}

BackKey& addBackKey(World& world) {
    return world.createObject("BackKey").addComponent<BackKey>();
}

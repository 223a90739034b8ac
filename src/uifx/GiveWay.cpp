#include "uifx/GiveWay.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

void GiveWay::lateUpdate() {
    bool needed = false;
    for (const Ref<GameObject>& panel : when)
        if (const GameObject* p = panel.get(); p && p->activeInHierarchy()) needed = true;
    if (needed != giving_) giveWay(needed);
    if (!giving_) return;
    // Someone switched a canvas on while it gave way: remember it, keep it off.
    for (size_t i = 0; i < targets.size(); ++i)
        if (GameObject* t = targets[i].get())
            if (Canvas* canvas = t->getComponent<Canvas>(); canvas && canvas->enabled()) {
                wanted_[i] = true;
                canvas->setEnabled(false);
            }
}

void GiveWay::onDisable() {
    if (giving_) giveWay(false);
}

void GiveWay::giveWay(bool away) {
    giving_ = away;
    wanted_.resize(targets.size(), true);
    for (size_t i = 0; i < targets.size(); ++i) {
        GameObject* t = targets[i].get();
        if (!t) continue;
        if (Canvas* canvas = t->getComponent<Canvas>()) {
            if (away) {
                wanted_[i] = canvas->enabled();
                canvas->setEnabled(false);
            } else {
                canvas->setEnabled(wanted_[i]);
            }
        } else if (RectTransform* rect = t->getComponent<RectTransform>()) {
            rect->transform().setLocalScale(Vec3(away ? 0.0f : 1.0f));
        }
    }
}

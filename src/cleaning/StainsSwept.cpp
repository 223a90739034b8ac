#include "cleaning/StainsSwept.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

void StainsSwept::onEnable() {
    if (stains.get()) startRoutine(fadeOut());
}

// However the panel goes (its OK, the reveal switching the stage off), no stain is left behind.
void StainsSwept::onDisable() {
    if (GameObject* group = stains.get()) group->setActive(false);
}

Routine StainsSwept::fadeOut() {
    for (float done = 0.0f; done < fadeSeconds; done += world().time().deltaTime) {
        setStainAlpha(1.0f - done / fadeSeconds);
        co_await nextFrame();
    }
    if (GameObject* group = stains.get()) group->setActive(false);
}

void StainsSwept::setStainAlpha(float alpha) {
    GameObject* group = stains.get();
    if (!group) return;
    for (MeshRenderer* renderer : group->getComponentsInChildren<MeshRenderer>()) {
        Material& material = renderer->material();
        Color c = material.color();
        c.a = std::clamp(alpha, 0.0f, 1.0f);
        material.setColor(c);
    }
}

#include "vehicle/waterEffect.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

void waterEffect::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(kWaterTag)) return;
    if (GameObject* splash = waterSplash.get()) splash->setActive(true);
}

void waterEffect::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag(kWaterTag)) return;
    if (GameObject* splash = waterSplash.get()) splash->setActive(false);
}

// ScaleEffect.h — an endless pulse of the local scale between its value when shown and
// `targetScale`, each way in `speed` seconds.
#pragma once
#include "platform/Component.h"

class ScaleEffect : public Component {
public:
    // Settings (from the scene)
    Vec3 targetScale{1.1f};
    float speed = 0.25f; // seconds of one leg

    FIELDS(ScaleEffect, targetScale, speed)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Vec3 restScale_{1.0f};
    bool recorded_ = false;
};

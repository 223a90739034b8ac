// waterEffect.h — on a vehicle: the splash shown while it is in water (a volume tagged "Water").
#pragma once
#include "platform/Component.h"

class waterEffect : public Component {
public:
    Ref<GameObject> waterSplash; // the splash, shown while in water

    static constexpr const char* kWaterTag = "Water";

    FIELDS(waterEffect, waterSplash)

protected:
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

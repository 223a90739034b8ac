// ShowInfo.h — a one-shot trigger: shows an information object the first time the player walks
// into it, once per scene load, and takes the minimap's current marker away.
#pragma once
#include "platform/Component.h"

class ShowInfo : public Component {
public:
    // Settings (from the scene)
    Ref<GameObject> infoToShow;

    static constexpr const char* kPlayerTag = "Player";

    FIELDS(ShowInfo, infoToShow)

protected:
    void start() override;
    void onTriggerEnter(Collider& other) override;
};

// ShowcaseLightSwitch.h — turns the showcase room's lamps on and off with the L key, so the room
// can be seen lit and dark.
#pragma once
#include "platform/Component.h"

#include <vector>

class GameObject;

class ShowcaseLightSwitch : public Component {
public:
    bool lightsOn = true;
    std::vector<Ref<GameObject>> lamps; // lamp roots: their Light children and glowing shades

    void setLights(bool on);

    FIELDS(ShowcaseLightSwitch, lightsOn, lamps)
    BINDABLE(ShowcaseLightSwitch, toggle)

    void toggle() { setLights(!lightsOn); }

protected:
    void update() override;
};

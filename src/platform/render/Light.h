// Light.h — a directional or point light. Switching it off (disabling the component or its
// object) takes its light out of the frame; what is left is the renderer's ambient level.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/RegistrySlot.h"

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f; // multiplier of the colour
    float range = 10.0f;    // point lights: distance in world units at which the light reaches zero

    FIELDS(Light, type, color, intensity, range)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Renderer;
    RegistrySlot registryIndex_;
};

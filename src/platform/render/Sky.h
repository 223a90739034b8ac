// Sky.h — the sky of a scene: a gradient from the horizon to the zenith with the sun (the first
// directional light) in it, drawn by the main camera where nothing else is, instead of its
// clear colour. Colours are as seen on screen.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

class Sky : public Component {
public:
    Color zenith = Color::fromHex(0x3f78c0);
    Color horizon = Color::fromHex(0xb9d3ea);

    FIELDS(Sky, zenith, horizon)

protected:
    void onEnable() override;
    void onDisable() override;
};

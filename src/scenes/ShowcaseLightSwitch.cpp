/*
 * Switches every lamp's lights and the glow of its shades together, when L is pressed or toggle is
 * called, and remembers the state for the next toggle.
 */
#include "scenes/ShowcaseLightSwitch.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

void ShowcaseLightSwitch::setLights(bool on) {
    lightsOn = on;
    for (const Ref<GameObject>& lamp : lamps) {
        if (!lamp) continue;
        for (Light* light : lamp->getComponentsInChildren<Light>(true))
            light->setEnabled(on);
        // A shade's glow is material emission, so without this it would still look lit after its
        // Light is disabled.
        for (MeshRenderer* shade : lamp->getComponentsInChildren<MeshRenderer>(true)) {
            Material& material = shade->material();
            material.setEmission(on ? Color{0.85f, 0.8f, 0.65f, 1.0f} : Color::black());
        }
    }
}

void ShowcaseLightSwitch::update() {
    if (world().system<Input>().getKeyDown(Key::L)) toggle();
}

/*
 * Enabling a light registers it with the world's Renderer; disabling it unregisters it.
 */
#include "platform/render/Light.h"

#include "platform/World.h"
#include "platform/render/Renderer.h"

void Light::onEnable() {
    world().system<Renderer>().add(*this);
}

void Light::onDisable() {
    world().system<Renderer>().remove(*this);
}

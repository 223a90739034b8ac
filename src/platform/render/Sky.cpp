#include "platform/render/Sky.h"

#include "platform/World.h"
#include "platform/render/Renderer.h"

void Sky::onEnable() {
    world().system<Renderer>().add(*this);
}

void Sky::onDisable() {
    world().system<Renderer>().remove(*this);
}

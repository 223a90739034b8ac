#include "core/GameLayers.h"

#include "platform/World.h"

namespace GameLayers {

void define(Layers& layers) {
    layers.define(Interactable, 8);
    layers.define(PickedObject, 9);
    layers.define(Player, 10);
    layers.define(Stain, 11);
    layers.define(CounterGoods, 12);
    layers.define(Customer, 13);
}

uint32_t interactMask(const Layers& layers) {
    uint32_t mask = ~0u;
    mask &= ~Layers::mask(layers.nameToLayer(PickedObject));
    mask &= ~Layers::mask(layers.nameToLayer(Player));
    mask &= ~Layers::mask(layers.nameToLayer(Stain));
    mask &= ~Layers::mask(layers.nameToLayer(CounterGoods));
    mask &= ~Layers::mask(layers.nameToLayer(Customer));
    mask &= ~Layers::mask(Layers::kUI);
    mask &= ~Layers::mask(Layers::kIgnoreRaycast);
    return mask;
}

} // namespace GameLayers

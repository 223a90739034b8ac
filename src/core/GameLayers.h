// GameLayers.h — the named layers the game relies on: lying boxes, placed goods and other usable
// things are on "Interactable"; a carried object and its descendants on "PickedObject", which
// the interactor's rays leave out; stains on "Stain", which only the broom's ray hits.
#pragma once
#include <cstdint>

class Layers;

namespace GameLayers {
inline constexpr const char* Interactable = "Interactable";
inline constexpr const char* PickedObject = "PickedObject";
inline constexpr const char* Player = "Player";
inline constexpr const char* Stain = "Stain"; // dirt on the floor: only the broom's ray looks for it
// Goods a customer laid on the checkout counter: tapped through the counter camera only.
inline constexpr const char* CounterGoods = "CounterGoods";
// A customer's body: the player's capsule meets it, nothing else collides with it, and the
// interactor's rays pass it by.
inline constexpr const char* Customer = "Customer";

// Names the game's layers in a world (idempotent).
void define(Layers& layers);
// The layers the interactor's rays hit: everything but carried objects, the player, stains and UI.
uint32_t interactMask(const Layers& layers);
} // namespace GameLayers

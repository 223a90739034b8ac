// StoreWalker.h — the player of a loaded store scene moved and used as in play: stood before a
// thing looking at it, and the on-screen "Interact" tapped.
#pragma once
#include "cleaning/Trash.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/input/VirtualControls.h"
#include "platform/player/FirstPersonController.h"

// Stands the player `distance` from `target`, horizontally towards `from` (by default the store's
// middle), looking at it.
inline void standLookingAt(World& world, Vec3 target, float distance, Vec3 from = {0.0f, 0.0f, 6.0f}) {
    FirstPersonController* walker = world.findFirst<FirstPersonController>();
    Vec3 away = from - target;
    away.y = 0.0f;
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : Vec3(0, 0, -1);
    const Vec3 feet = target + away * distance;
    const Vec3 eye{feet.x, walker->eyeHeight, feet.z};
    walker->teleport({feet.x, 0.0f, feet.z}, math::lookRotation(target - eye));
    world.step(2);
}

inline void tapInteract(World& world) {
    world.system<VirtualControls>().press("Interact");
    world.step();
    world.system<VirtualControls>().release("Interact");
    world.step(2);
}

// With the basket in hand: each piece of trash still lying about, looked at and picked up.
inline void collectEveryTrashPiece(World& world) {
    for (Trash* piece : world.findAll<Trash>(false)) {
        if (!piece->gameObject().activeInHierarchy()) continue;
        standLookingAt(world, piece->transform().position(), 1.2f);
        tapInteract(world);
        world.runFor(0.6f);
    }
}

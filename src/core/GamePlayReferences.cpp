#include "core/GamePlayReferences.h"

#include "core/GamePrefs.h"
#include "core/GlobalFlags.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/minimap/Minimap.h"
#include "platform/vehicle/CarController.h"

RegisteredRef<GamePlayReferences> GamePlayReferences::Instance;

namespace {
// An index past the end gives null just like an empty reference, so callers need one check for a
// missing start point.
Transform* at(const std::vector<Ref<Transform>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}
} // namespace

void GamePlayReferences::useScheme(const Controller& scheme) {
    Player = scheme.Player;
    playerCamera = scheme.playerCamera;
    currentController = scheme.controller;
}

void GamePlayReferences::placeTruck(size_t level) {
    Transform* truck = garbageTruck.get();
    Transform* start = at(truckPositions, level);
    if (!truck) return;
    // A truck with no start point for this level stays where the scene put it and is still
    // activated.
    if (start) truck->setPositionAndRotation(start->position(), start->rotation());
    truck->gameObject().setActive(true);
}

void GamePlayReferences::awake() {
    Instance = *this;
    // The count is static and would otherwise carry over from the level played before.
    GarbageCollectorShared::totallObjectToCollect = 0;
    currentLevel = selectedLevel != 0 ? selectedLevel : _GamePrefs::GetCurrentLevelNumber();
    if (controller.empty()) return;
    // Level 0 would become a huge index once cast to size_t, and no start point or level would
    // match it.
    if (currentLevel < 1) {
        Log::error("Level " + std::to_string(currentLevel) + " cannot be played; playing level 1");
        currentLevel = 1;
    }
    const size_t i = size_t(currentLevel - 1);

    if (currentLevel == 1) {
        useScheme(controller[0]);
        placeTruck(i);
        Transform* start = at(PlayerPos, i);
        if (GameObject* player = Player.get()) {
            if (start) {
                player->transform().setPosition(start->position());
                player->transform().setEulerAngles(start->eulerAngles());
            }
            player->setActive(true);
        }
        if (GameObject* camera = playerCamera.get()) {
            // The camera goes two units ahead of the player: a start at (5, 0, 5) with forward (0,
            // 0, 1) gives (5, 0, 7). Its rotation is left alone.
            if (start) camera->transform().setPosition(start->position() + start->forward() * 2.0f);
            camera->setActive(true);
        }
        if (Transform* truck = garbageTruck.get())
            if (CarController* car = truck->gameObject().getComponent<CarController>()) car->killEngine();
    } else {
        // Index 2 needs three entries; index 0 exists because an empty list returned earlier.
        if (controller.size() < 3) {
            Log::error("The scene has no third control scheme; using the first");
            useScheme(controller[0]);
        } else {
            useScheme(controller[2]);
        }
        placeTruck(i);
        if (GameObject* camera = playerCamera.get()) {
            if (Transform* start = at(PlayerPos, i)) {
                camera->transform().setPosition(start->position());
                camera->transform().setEulerAngles(start->eulerAngles());
            }
            camera->setActive(true);
        }
    }
    if (GameObject* player = Player.get()) world().system<Minimap>().setTarget(player);
    if (i < Levels.size())
        if (GameObject* level = Levels[i].get()) level->setActive(true);
}

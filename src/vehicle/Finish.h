// Finish.h — the water hazard: the player (on foot or in a vehicle tagged "Player") falling in
// fails the level, with a splash; so does anything named a "Heli" or a "Tank" that drops into the
// volume, and on level 7, where they are the level's own, one that merely hits it.
#pragma once
#include "platform/Component.h"

#include <cstdint>

class Finish : public Component {
public:
    Ref<GameObject> waterEffect; // the splash shown when the player falls in

    static constexpr const char* kPlayerTag = "Player";
    static constexpr const char* kHeliName = "Heli";
    static constexpr const char* kTankName = "Tank";
    static constexpr int32_t kMachinesLevel = 7; // the level whose machines also fail it by hitting the water

    FIELDS(Finish, waterEffect)

protected:
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

private:
    void playerFellIn();
    // Starts the level's failure sequence; each call starts one of its own.
    static void failLevel();
};

// StoreSceneParts.h — small pieces of glue the store scene wires between engine and game
// components: the player's controls switch, the entrance's blocking collider, and labels that
// float over a point of the world (price tags).
#pragma once
#include "platform/Component.h"

#include <vector>

class BoxCollider;
class Camera;
class Doors;
class FirstPersonController;
class Graphic;

// On the on-screen controls object: while it is shown the player walks and looks, while hidden
// (a panel has the player) the player stands still.
class PlayerInputSwitch : public Component {
public:
    Ref<FirstPersonController> player;
    FIELDS(PlayerInputSwitch, player)

protected:
    void onEnable() override;
    void onDisable() override;
};

// The closed entrance blocks the way and takes the player's ray; the open one lets them through.
class DoorwayCollider : public Component {
public:
    Ref<Doors> doors;
    Ref<BoxCollider> blocker;
    FIELDS(DoorwayCollider, doors, blocker)

protected:
    void update() override;
};

// A UI element kept over a point of the world, shown while its anchor is active, in front of the
// camera and within `maxDistance`.
class WorldAnchoredLabel : public Component {
public:
    Ref<Transform> anchor;
    Ref<Camera> camera;
    float maxDistance = 7.0f; // world units
    FIELDS(WorldAnchoredLabel, anchor, camera, maxDistance)

protected:
    void start() override;
    void lateUpdate() override;

private:
    void show(bool shown);
    std::vector<Ref<Graphic>> graphics_; // what is switched with visibility, gathered once
    int shown_ = -1;                     // last visibility set: -1 none yet
};

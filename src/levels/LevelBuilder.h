// LevelBuilder.h — turns one level's description into its object: the `Level` with one task object
// per task (its goal, markers and the way there) and one cut-scene per task (a camera path and a
// caption between the level's fades).
#pragma once

class GameObject;
class Interactor;
class Label;
class Transform;
class TruckCab;
class World;
struct LevelDescription;

// What the levels are played with, from the play scene.
struct LevelStage {
    Transform* player = nullptr;          // the walker, whose arrival reaches a goal
    Interactor* hands = nullptr;          // the walker's hands (where carried things go)
    Label* taskLine = nullptr;            // the task line on the controls
    Transform* captions = nullptr;        // the canvas the cut-scene captions go on
    GameObject* interactButton = nullptr; // the on-screen use button
    TruckCab* cab = nullptr;              // the truck's cab door
    Label* counter = nullptr;             // the collected-items counter; its parent is its panel
};

// The level's object, switched off (the registry switches on the one being played).
GameObject& buildLevel(World& world, const LevelDescription& level, const LevelStage& stage);

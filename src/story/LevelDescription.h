// LevelDescription.h — what one numbered level is made of, as data: the story text, where the
// player and the truck start, an optional time limit, its tasks with their goals and cut-scenes,
// and the people about in town. One level builder turns a description into the level's objects.
#pragma once
#include "platform/Math.h"

#include <string>
#include <vector>

// How a task is done, and so what the builder puts at its goal.
enum class TaskKind {
    Reach,        // walk to the goal (a glowing marker)
    EnterTruck,   // get into the truck's cab
    LoadTruck,    // stop the truck in the goal's zone and press "Load"
    UnloadTruck,  // the same with "Unload"
    RefillTruck,  // the same with "Refill" at a fuel pump
    CollectTrash, // take the basket at the goal and pick up the trash lying round it
    DropBags,     // carry the full bags to the skip at the goal; the last drop ends the level
};

struct LevelTaskDescription {
    TaskKind kind = TaskKind::Reach;
    std::string text;             // what the player is asked to do (the task line)
    Vec3 goal{0.0f};              // where it is done
    float goalRadius = 1.5f;      // Reach: world units; truck zones: half the zone's side
    float goalYaw = 0.0f;         // truck zones and the skip: which way they face, degrees
    int trashPieces = 0;          // CollectTrash: pieces lying round the goal (a multiple of 5)
    float trashSpread = 6.0f;     // CollectTrash: how far from the goal they lie, world units
    std::vector<Vec3> route;      // the way there along the streets, shown by arrows on the ground
    float cutSceneSeconds = 3.0f; // length of the cut-scene after the task
    std::string cutSceneCaption;  // the line shown during the cut-scene
    Vec3 cameraFrom{0.0f};        // the cut-scene camera's path
    Vec3 cameraTo{0.0f};
    Vec3 cameraLooksAt{0.0f};
};

// A person of the town in the level: someone who stands at a spot, or walks a round of the
// pavements at their own pace.
struct LevelPerson {
    std::string name;        // the object's name, which also picks the look (see levels/TownPeople)
    Vec3 at{0.0f};           // where they stand, or where their round starts
    float yaw = 0.0f;        // which way they face while standing, degrees
    std::vector<Vec3> round; // the points they walk, back to the first after the last; empty: they stand
    float speed = 1.3f;      // walking pace, m/s
};

struct LevelDescription {
    int number = 1;         // 1-based
    std::string title;      // "Level 1: ..."
    std::string story;      // the story panel's text (the first task's text)
    Vec3 start{0.0f};       // the player's feet at the start
    float startYaw = 0.0f;  // degrees, 0 looks along +Z
    Vec3 truckStart{0.0f};  // where the truck stands at the start
    float truckYaw = 0.0f;  // degrees
    float timeLimit = 0.0f; // seconds; 0 = untimed
    std::vector<LevelTaskDescription> tasks;
    std::vector<LevelPerson> people; // the town's people about in this level

    // The trash lying in this level (what the bag counter counts up to).
    int trashTotal() const {
        int total = 0;
        for (const LevelTaskDescription& t : tasks)
            if (t.kind == TaskKind::CollectTrash) total += t.trashPieces;
        return total;
    }
};

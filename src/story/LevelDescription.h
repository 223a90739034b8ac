// LevelDescription.h — what one numbered level is made of, as data: the story text, where the
// player starts, an optional time limit, and its tasks with their goals and cut-scenes. One level
// builder turns a description into the level's objects.
#pragma once
#include "platform/Math.h"

#include <string>
#include <vector>

struct LevelTaskDescription {
    std::string text;             // what the player is asked to do
    Vec3 goal{0.0f};              // where to go (a glowing marker stands there)
    float goalRadius = 1.5f;      // world units
    float cutSceneSeconds = 3.0f; // length of the cut-scene after the task
    std::string cutSceneCaption;  // the line shown during the cut-scene
    Vec3 cameraFrom{0.0f};        // the cut-scene camera's path
    Vec3 cameraTo{0.0f};
    Vec3 cameraLooksAt{0.0f};
};

struct LevelDescription {
    int number = 1;         // 1-based
    std::string title;      // "Level 1: ..."
    std::string story;      // the story panel's text (the first task's text)
    Vec3 start{0.0f};       // the player's feet at the start
    float startYaw = 0.0f;  // degrees, 0 looks along +Z
    float timeLimit = 0.0f; // seconds; 0 = untimed
    std::vector<LevelTaskDescription> tasks;
};

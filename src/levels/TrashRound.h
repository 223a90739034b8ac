// TrashRound.h — what makes a trash level of the levels mode work with the cleaning pieces: the
// level's trash total for the counter and the drop zone, the count of each piece as it lands in
// the basket (bags line up beside each other), carried bags kept out of the player's own sight
// line, and the basket's end reporting the task.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

#include <cstdint>

class GarbageCollector;

// On the level's object: the trash lying in the level, for the counter's total and the skip.
class LevelTrash : public Component {
public:
    int32_t total = 0; // pieces lying in the level

    FIELDS(LevelTrash, total)

protected:
    // The registry clears the total when the scene starts, then activates the level: this runs after.
    void awake() override;
};

// On each piece of trash: counts it when it lands in the basket (its object put away on its own,
// not with the whole group) and lays it back in its group, so it leaves the player's hands.
class TrashTally : public Component {
public:
    Ref<GarbageCollector> collector; // the level's counter
    Ref<Transform> home;             // the group the piece lies in
    Vec3 bagStep{0.9f, 0.0f, 0.0f};  // how far the next bag lies from the last, world units

    FIELDS(TrashTally, collector, home, bagStep)

protected:
    void onDisable() override;
};

// On a garbage bag: in the player's hands it moves to the carried layer, so the player's ray looks
// past it to the skip.
class BagCarry : public Component {
public:
    Ref<Transform> carrier; // the pick-up point

    FIELDS(BagCarry, carrier)

protected:
    void lateUpdate() override;
};

// On the object the basket shows when its count is reached: the collecting task is done.
class TaskDoneOnShow : public Component {
public:
    FIELDS(TaskDoneOnShow)

protected:
    void onEnable() override;
};

// ReachGoal.h — the goal of a "go there" task: reports the running level's current task as done
// the first time the player comes within `radius` of this object.
#pragma once
#include "platform/Component.h"

class ReachGoal : public Component {
public:
    Ref<Transform> player; // whose arrival counts
    float radius = 1.5f;   // world units, measured on the ground (height ignored)
    bool reached = false;  // reported already

    void Reach(); // the goal is reached (also bound for automation)

    FIELDS(ReachGoal, player, radius, reached)
    BINDABLE(ReachGoal, Reach)

protected:
    void onEnable() override { reached = false; }
    void update() override;
};

/*
 * Checks the player's distance each frame until Reach latches reached and tells the running level.
 */
#include "story/ReachGoal.h"

#include "platform/Transform.h"
#include "story/Level.h"

void ReachGoal::update() {
    const Transform* who = player.get();
    if (reached || !who) return;
    Vec3 offset = who->position() - transform().position();
    // With radius 1.5, an offset of (0.9, 4, 1.2) flattens to length 1.5 and counts as arrival.
    offset.y = 0.0f;
    if (length(offset) <= radius) Reach();
}

void ReachGoal::Reach() {
    if (reached) return; // each task is reported once
    reached = true;
    if (Level* level = Level::instance.get()) level->taskComplete();
}

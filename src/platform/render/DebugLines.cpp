#include "platform/render/DebugLines.h"

#include "platform/World.h"

void DebugLines::line(Vec3 from, Vec3 to, Color color) {
    if (World* world = World::current()) world->system<DebugLines>().add(from, to, color);
}

void DebugLines::add(Vec3 from, Vec3 to, Color color) {
    // Bounded so a forgotten per-frame call in a loop cannot grow without end.
    if (lines_.size() < 100000) lines_.push_back({from, to, color});
}

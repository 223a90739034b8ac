// DebugLines.h — lines in world space drawn for one frame (over the scene, no depth test), for
// seeing rays, targets and paths while developing.
#pragma once
#include "platform/Math.h"
#include "platform/WorldSystem.h"

#include <vector>

class World;

class DebugLines final : public WorldSystem {
public:
    explicit DebugLines(World&) {}

    struct Line {
        Vec3 from, to;
        Color color;
    };

    // A line drawn in this frame's render, in World::current() (nothing without one): the static
    // entry point for code that has no world at hand. A component adds to its own world's.
    static void line(Vec3 from, Vec3 to, Color color = Color::white());
    void add(Vec3 from, Vec3 to, Color color = Color::white());
    const std::vector<Line>& lines() const { return lines_; }

    // After the render, so each line shows for the frame it was given in.
    void onEndOfFrame() override { lines_.clear(); }

private:
    std::vector<Line> lines_;
};

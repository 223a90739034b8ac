// Screen.h — the size of the drawable area in pixels. The window keeps it current; headless runs
// keep the size they were given (1280x720 by default).
#pragma once
#include "platform/Math.h"
#include "platform/WorldSystem.h"

class World;

class Screen final : public WorldSystem {
public:
    explicit Screen(World&) {}
    int width = 1280; // pixels
    int height = 720; // pixels
    float dpiScale = 1.0f;
    Vec2 size() const { return Vec2(float(width), float(height)); }
    float aspect() const { return height > 0 ? float(width) / float(height) : 1.0f; }
};

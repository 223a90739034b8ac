// NearestTargetScene.h — the nearest-target sample ("NearestTarget"): seekers (red spheres) and
// targets (green cubes) wander over a square of ground, and a yellow line joins each seeker to the
// target nearest to it, found afresh every frame.
#pragma once

class World;

void buildNearestTargetScene(World& world);

// CarBody.h — the painted body of a car, without the wheels that roll: rounded nose and tail,
// bonnet, a glasshouse of tinted panes between pillars under the roof, dark wheel arches, bumpers,
// grille, head and tail lights, number plates, mirrors and door lines. It faces +Z with its sills
// at the local origin's height; the caller puts it on a pivot where the car wants it.
#pragma once
#include "platform/Math.h"

class GameObject;
class Transform;
class World;

enum class CarShape { Saloon, Hatchback, Estate };

struct CarStyle {
    CarShape shape = CarShape::Saloon;
    Color paint = Color::fromHex(0xb03a2e);
    float length = 4.1f;        // m, bumper to bumper
    float width = 1.76f;        // m
    float halfWheelbase = 1.3f; // m, axle to the car's middle
    float axleHeight = 0.07f;   // wheel centres above the sills, m
    float archRadius = 0.4f;    // m
};

namespace carbody {

// Builds the body under `parent`; returns the main panel ("Body").
GameObject& build(World& world, const CarStyle& style, Transform& parent);
// A tyre with its hub and a spoke, for a car whose wheels are not the car controller's, centred
// on `at` with its axle along X.
void staticWheel(World& world, const char* name, Vec3 at, float radius, float width, Transform& parent);

} // namespace carbody

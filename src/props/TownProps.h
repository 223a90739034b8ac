// TownProps.h — the pieces every street of the town is dressed with: lamp posts, trees and parked
// cars. Each stands on its local origin under `parent`; posts, trunks and car bodies have
// colliders, so they stand in the way of the player and the truck.
#pragma once
#include "platform/Math.h"
#include "props/CarBody.h"

#include <string>

class GameObject;
class Transform;
class World;

namespace townprops {

// A lamp post whose arm and glowing head reach out along +Z.
GameObject& streetLamp(World& world, const std::string& name, Vec3 at, Transform* parent);
// A tree `height` metres tall: a broadleaf, a fir or a birch, picked steadily by its name.
GameObject& tree(World& world, const std::string& name, Vec3 at, float height, Transform* parent);
// What closes the view past the ground round `centre` (x, z) of `halfSize` (x, z): land out to the
// fog, a ring of hills and the blocks of the town's other streets, without colliders.
GameObject& horizon(World& world, Vec2 centre, Vec2 halfSize, Transform* parent);
// A parked car of `model` facing -Z turned by `yaw` degrees, in `paint`.
GameObject& parkedCar(World& world, const std::string& name, Vec3 at, float yaw, Color paint,
                      Transform* parent, CarShape model = CarShape::Saloon);

// The town's sun: a warm directional light from the south-west, high in the sky ("Sun").
GameObject& sun(World& world, float intensity, Transform* parent);

} // namespace townprops

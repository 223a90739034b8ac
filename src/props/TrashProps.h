// TrashProps.h — litter and the trash basket, as the dirty store and the trash levels lay them
// out: small pieces a player picks up with the basket carried, and the basket itself.
#pragma once
#include "platform/Math.h"

#include <string>

class Basket;
class GameObject;
class Transform;
class World;

namespace trashprops {

// Piece `index` of a litter set: crumpled paper, a can on its side or a flattened carton (by
// index), lying at `spot` (world x, z) turned by `turnDegrees`; usable (a `Trash`) on the
// "Interactable" layer, with a collider a little larger than the piece so it is easy to aim at.
GameObject& piece(World& world, int index, Vec2 spot, float turnDegrees, Transform* parent);

// The basket standing on the ground with its origin at `origin`. Carried, its origin is at the
// pick-up point and the model hangs below it so that the opening is where a piece's jump ends
// (`hands`: the pick-up point's position in its parent). Usable (a `Basket`), on "Interactable".
Basket& basket(World& world, Vec3 origin, Vec3 hands, Transform* parent);
// Where `basket` must put the origin for the model to stand at `spot` on the ground.
Vec3 basketOrigin(Vec3 spot, Vec3 hands);

} // namespace trashprops

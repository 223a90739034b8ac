// TownPeople.h — the town's people in the levels: the foreman at the depot and the folk out on the
// pavements, each an articulated figure in a look of their own. One who stands idles (breathes,
// shifts their weight, looks about); one with a round walks it at their own pace with a stride
// that follows it.
#pragma once
#include <string_view>

class GameObject;
class Transform;
class World;
struct LevelPerson;

namespace townpeople {

// The looks the people wear, by the name a level gives them ("Foreman", "Pensioner", "Commuter",
// "Student"); an unknown name wears the first.
bool knownLook(std::string_view name);

// The person standing or walking in the level, under `parent`.
GameObject& build(World& world, const LevelPerson& person, Transform& parent);

} // namespace townpeople

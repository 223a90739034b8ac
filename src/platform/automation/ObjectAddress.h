// ObjectAddress.h — the paths the automation protocol addresses objects by. A path is the names
// from a root down ("Canvas/Panel/Ok"); objects put out from one template share a name, so
// "Name#2" is the second of the siblings called "Name" (in child order), "Name#3" the third, and a
// plain name is the first.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

class GameObject;
class World;

namespace automation {

// The object at `path`, or null.
GameObject* findAddressed(const World& world, std::string_view path);
// The path that `findAddressed` takes back to `o`: the plain path, with "#k" on every name that an
// earlier sibling of the same name would otherwise answer for.
std::string addressOf(const World& world, const GameObject& o);
// One name of such a path: `name` for the first of the siblings so called (`occurrence` 1),
// "name#k" for the k-th.
std::string addressSegment(const std::string& name, size_t occurrence);

} // namespace automation

#include "platform/automation/ObjectAddress.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

#include <type_traits>

namespace automation {

namespace {

// Objects put out from one template share a name: in a path, "Name#2" is the second of the
// siblings called "Name" (in child order), "Name#3" the third; a plain name is the first.
struct Segment {
    std::string_view name;
    size_t occurrence = 1;
};

Segment parseSegment(std::string_view segment) {
    const size_t hash = segment.rfind('#');
    if (hash == std::string_view::npos || hash + 1 >= segment.size() || hash + 8 < segment.size())
        return {segment, 1};
    size_t occurrence = 0;
    for (char c : segment.substr(hash + 1)) {
        if (c < '0' || c > '9') return {segment, 1};
        occurrence = occurrence * 10 + size_t(c - '0');
    }
    if (occurrence < 1) return {segment, 1};
    return {segment.substr(0, hash), occurrence};
}

template <class Range, class NameOf> auto* nthNamed(const Range& range, Segment segment, NameOf nameOf) {
    size_t seen = 0;
    for (auto* item : range)
        if (nameOf(item) == segment.name && ++seen == segment.occurrence) return item;
    return static_cast<std::remove_reference_t<decltype(*range.begin())>>(nullptr);
}

} // namespace

GameObject* findAddressed(const World& world, std::string_view path) {
    if (GameObject* plain = world.find(path)) return plain; // a name that itself holds '#'
    if (path.find('#') == std::string_view::npos) return nullptr;
    size_t slash = path.find('/');
    GameObject* root = nthNamed(world.roots(), parseSegment(path.substr(0, slash)),
                                [](GameObject* o) -> std::string_view { return o->name(); });
    if (!root) return nullptr;
    Transform* current = &root->transform();
    while (slash != std::string_view::npos) {
        path = path.substr(slash + 1);
        slash = path.find('/');
        current = nthNamed(current->children(), parseSegment(path.substr(0, slash)),
                           [](Transform* t) -> std::string_view { return t->gameObject().name(); });
        if (!current) return nullptr;
    }
    return &current->gameObject();
}

std::string addressOf(const World& world, const GameObject& o) {
    std::string out;
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        const std::string& name = t->gameObject().name();
        size_t before = 0;
        if (const Transform* parent = t->parent()) {
            for (const Transform* sibling : parent->children()) {
                if (sibling == t) break;
                before += sibling->gameObject().name() == name;
            }
        } else {
            for (const GameObject* root : world.roots()) {
                if (root == &t->gameObject()) break;
                before += root->name() == name;
            }
        }
        std::string segment = addressSegment(name, before + 1);
        out = out.empty() ? segment : segment + "/" + out;
    }
    return out;
}

std::string addressSegment(const std::string& name, size_t occurrence) {
    return occurrence > 1 ? name + "#" + std::to_string(occurrence) : name;
}

} // namespace automation

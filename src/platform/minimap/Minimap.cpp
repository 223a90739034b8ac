#include "platform/minimap/Minimap.h"

#include <algorithm>
#include <cmath>

Minimap::Minimap(World&) {}

void Minimap::setZoom(float zoom) {
    if (!std::isfinite(zoom)) return;
    // Sorting the two limits keeps the clamp valid even when minZoom is set above maxZoom.
    zoom_ = std::clamp(zoom, std::min(minZoom, maxZoom), std::max(minZoom, maxZoom));
}

void Minimap::addMarker(GameObject& object, Color color, std::string icon) {
    for (MinimapMarker& m : markers_)
        if (m.object.get() == &object) {
            m.color = color;
            m.icon = std::move(icon);
            return;
        }
    markers_.push_back({Ref<GameObject>(object), color, std::move(icon)});
}

bool Minimap::removeMarker(const GameObject& object) {
    const auto it = std::find_if(markers_.begin(), markers_.end(),
                                 [&](const MinimapMarker& m) { return m.object.get() == &object; });
    if (it == markers_.end()) return false;
    markers_.erase(it);
    return true;
}

bool Minimap::removeCurrentMarker() {
    if (markers_.empty()) return false;
    markers_.pop_back();
    return true;
}

Vec2 Minimap::toMap(Vec3 worldPoint) const {
    Vec3 offset = worldPoint;
    Vec2 forward(0.0f, 1.0f); // x, z of the direction shown as up
    if (GameObject* t = target_.get()) {
        offset -= t->transform().position();
        const Vec3 f = t->transform().forward();
        // A target facing straight up or down has no horizontal direction to normalize, so +Z
        // stays up.
        if (rotateWithTarget && f.x * f.x + f.z * f.z > 1e-8f) forward = glm::normalize(Vec2(f.x, f.z));
    }
    // Y up and +Z forward in a left-handed space: right of forward (x, z) is (z, -x).
    const Vec2 right(forward.y, -forward.x);
    const Vec2 flat(offset.x, offset.z);
    // With a radius of 25, a point 25 units ahead lands at y = 1 at zoom 1 and at y = 2 at zoom 2.
    const float scale = zoom_ / std::max(viewRadius, 1e-3f);
    return Vec2(glm::dot(flat, right), glm::dot(flat, forward)) * scale;
}

bool Minimap::isOnMap(Vec3 worldPoint) const {
    const Vec2 p = toMap(worldPoint);
    return std::abs(p.x) <= 1.0f && std::abs(p.y) <= 1.0f;
}

void Minimap::onEndOfFrame() {
    markers_.erase(
        std::remove_if(markers_.begin(), markers_.end(), [](const MinimapMarker& m) { return !m.object; }),
        markers_.end());
}

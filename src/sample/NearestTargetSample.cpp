#include "sample/NearestTargetSample.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Props.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr float kHeight = 0.4f; // the markers' centres above the ground
}

void NearestTargetSample::start() {
    spawn(std::clamp(seekerCount, 0, 100000), seekerColor, "Seeker", seekers_, seekerVelocities_,
          seekerObjects_);
    spawn(std::clamp(targetCount, 0, 100000), targetColor, "Target", targets_, targetVelocities_,
          targetObjects_);
}

void NearestTargetSample::spawn(int count, Color color, const char* name, std::vector<Vec3>& positions,
                                std::vector<Vec3>& velocities, std::vector<Ref<Transform>>& objects) {
    World& w = world();
    GameObject& group = w.createObject(std::string(name) + "s", &transform());
    for (int i = 0; i < count; ++i) {
        const Vec3 p{w.randomRange(-halfExtent, halfExtent), kHeight, w.randomRange(-halfExtent, halfExtent)};
        // A full turn in radians; cosine and sine give a unit direction, so every marker starts at
        // the same speed. Later changes to speed do not reach markers already spawned.
        const float heading = w.randomRange(0.0f, 6.2831853f);
        positions.push_back(p);
        velocities.push_back(Vec3(std::cos(heading), 0.0f, std::sin(heading)) * speed);
        GameObject& marker = props::primitive(w, name[0] == 'S' ? PrimitiveType::Sphere : PrimitiveType::Box,
                                              name + std::to_string(i), color, &group.transform());
        marker.transform().setPosition(p);
        marker.transform().setLocalScale(Vec3(name[0] == 'S' ? 0.9f : 0.7f));
        objects.emplace_back(marker.transform());
    }
}

// With halfExtent 30, a marker at 29.98 moving 0.05 reaches 30.03, turns round and is put back at
// 30. Without the clamp, a shorter next step could leave it outside and flip it again.
void NearestTargetSample::wander(std::vector<Vec3>& positions, std::vector<Vec3>& velocities,
                                 float dt) const {
    for (size_t i = 0; i < positions.size(); ++i) {
        Vec3& p = positions[i];
        Vec3& v = velocities[i];
        p += v * dt;
        // Bounce off the edges of the square.
        if (p.x < -halfExtent || p.x > halfExtent) v.x = -v.x, p.x = std::clamp(p.x, -halfExtent, halfExtent);
        if (p.z < -halfExtent || p.z > halfExtent) v.z = -v.z, p.z = std::clamp(p.z, -halfExtent, halfExtent);
    }
}

void NearestTargetSample::update() {
    const float dt = world().time().deltaTime;
    wander(seekers_, seekerVelocities_, dt);
    wander(targets_, targetVelocities_, dt);
    for (size_t i = 0; i < seekers_.size(); ++i)
        if (Transform* t = seekerObjects_[i].get()) t->setPosition(seekers_[i]);
    for (size_t i = 0; i < targets_.size(); ++i)
        if (Transform* t = targetObjects_[i].get()) t->setPosition(targets_[i]);

    if (useGrid) {
        grid_.build(targets_);
        grid_.findAll(seekers_, nearest_);
    } else {
        findNearestBruteForce(seekers_, targets_, nearest_);
    }
    DebugLines& lines = world().system<DebugLines>();
    for (size_t i = 0; i < seekers_.size(); ++i)
        if (nearest_[i] >= 0) lines.add(seekers_[i], targets_[size_t(nearest_[i])], lineColor);
}

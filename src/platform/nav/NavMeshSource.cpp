#include "platform/nav/NavMeshSource.h"

#include "platform/Transform.h"

void NavMeshSource::worldBounds(Vec3& min, Vec3& max) const {
    const Transform& t = transform();
    min = Vec3(1e30f);
    max = Vec3(-1e30f);
    const auto take = [&](Vec3 local) {
        const Vec3 p = t.transformPoint(local);
        min = glm::min(min, p);
        max = glm::max(max, p);
    };
    if (mesh) {
        for (const Vec3& p : mesh->positions)
            take(p);
        if (!mesh->positions.empty()) return;
        min = max = t.position();
        return;
    }
    const Vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i)
        take(center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
}

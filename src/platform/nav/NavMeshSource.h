// NavMeshSource.h — marks an object's geometry for the nav mesh: a floor agents walk on, or an
// obstacle the walkable area is carved around. Read when Navigation bakes; a change later needs a
// new bake, or a rebuild of its area.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/MeshData.h"

#include <memory>

enum class NavMeshSourceKind { Walkable, Obstacle };

class NavMeshSource : public Component {
public:
    // Settings (from the scene)
    NavMeshSourceKind kind = NavMeshSourceKind::Walkable; // walk on it, or keep off it
    Vec3 center{0.0f};                    // box centre in the object's space, world units before scaling
    Vec3 size{1.0f};                      // box size in the object's space; ignored when a mesh is given
    std::shared_ptr<const MeshData> mesh; // triangles in the object's space instead of the box

    // Walkable surfaces of a walkable source are its faces no steeper than the agents' slope
    // limit (a box gives its top); an obstacle's faces are all solid and never walkable.

    // The world box around its geometry where it stands now: the area to hand
    // Navigation::rebuildArea once it was added, moved, enabled or disabled.
    void worldBounds(Vec3& min, Vec3& max) const;

    FIELDS(NavMeshSource, kind, center, size)
};

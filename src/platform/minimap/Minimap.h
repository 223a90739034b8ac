// Minimap.h — what the top-down minimap inset shows: the object it follows (the player on foot,
// the car while driving) and the marked places around it. Data only; the renderer draws it.
#pragma once
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/WorldSystem.h"

#include <string>
#include <vector>

class World;

struct MinimapMarker {
    Ref<GameObject> object; // where the marker sits; it leaves the map with its object
    Color color;            // icon colour
    std::string icon;       // icon name for the renderer ("" = a dot)
};

class Minimap final : public WorldSystem {
public:
    explicit Minimap(World& world);

    // Settings
    float viewRadius = 25.0f;     // world units from the inset's centre to its edge at zoom 1
    float minZoom = 0.5f;         // farthest out
    float maxZoom = 4.0f;         // closest in
    bool rotateWithTarget = true; // the target's facing points up on the inset

    // The tracked target: the inset is centred on it (none: the world origin, north up).
    void setTarget(GameObject* target) { target_ = target; }
    GameObject* target() const { return target_.get(); }

    float zoom() const { return zoom_; }
    void setZoom(float zoom); // clamped to minZoom..maxZoom

    // Markers, one per object: adding an object again changes its colour and icon.
    void addMarker(GameObject& object, Color color, std::string icon = {});
    bool removeMarker(const GameObject& object); // false when it had none
    // The current marker is the latest one added (the place the player is sent to now).
    bool removeCurrentMarker(); // false when there is none
    // A marker whose object was destroyed this frame is pruned at the end of the frame; skip it
    // when its object reads as none.
    const std::vector<MinimapMarker>& markers() const { return markers_; }

    // Where a world point lands on the inset: -1..1 from the centre to the edge (x right, y up);
    // beyond 1 is off the inset.
    Vec2 toMap(Vec3 worldPoint) const;
    bool isOnMap(Vec3 worldPoint) const;

    void onEndOfFrame() override;

private:
    Ref<GameObject> target_;
    float zoom_ = 1.0f;
    std::vector<MinimapMarker> markers_;
};

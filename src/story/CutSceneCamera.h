// CutSceneCamera.h — moves a cut-scene's camera from one point to another while looking at a
// third, over the cut-scene's length in scaled seconds; starts over each time it is activated.
// With reduced motion (the player's setting) it cuts from one point to the other halfway instead.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

class CutSceneCamera : public Component {
public:
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    Vec3 lookAt{0.0f};
    float seconds = 3.0f; // length of the move
    float elapsed = 0.0f;
    Ref<GameObject> caption; // shown while the cut-scene plays (optional)
    bool stillShots = false; // reduced motion, read when it starts

    FIELDS(CutSceneCamera, from, to, lookAt, seconds, elapsed, caption, stillShots)

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void place();
};

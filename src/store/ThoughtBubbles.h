// ThoughtBubbles.h — what customers think, drawn over their heads: one bubble of a fixed set for
// each customer of the pool with a thought ("Too expensive!"), placed each frame where the head
// is seen. Bubbles of customers out of sight or without a thought are hidden.
#pragma once
#include "platform/Component.h"

#include <vector>

class Camera;
class CustomerManger;
class Label;

class ThoughtBubbles : public Component {
public:
    Ref<CustomerManger> spawner;     // whose pool is watched
    Ref<Camera> camera;              // the player's eye
    std::vector<Ref<Label>> bubbles; // the texts, each in a backing image (its parent); built hidden
    float headHeight = 1.95f;        // world units above a customer's feet
    float maxDistance = 18.0f;       // world units beyond which no bubble shows

    FIELDS(ThoughtBubbles, spawner, camera, bubbles, headHeight, maxDistance)

protected:
    void lateUpdate() override;
};

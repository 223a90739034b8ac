// LCDScreen.h — a screen that shows one of its content objects at a time and switches to another,
// at random, after a random interval.
#pragma once
#include "platform/Component.h"

#include <cstdint>
#include <vector>

class LCDScreen : public Component {
public:
    // Settings (from the scene)
    std::vector<Ref<GameObject>> screenObjects; // the screen's contents
    float minInterval = 2.0f;                   // shortest showing, scaled seconds
    float maxInterval = 5.0f;                   // longest showing, scaled seconds

    // State
    Ref<GameObject> currentObject; // the content on screen
    int32_t currentIndex = 0;      // its index in screenObjects

    FIELDS(LCDScreen, screenObjects, minInterval, maxInterval, currentObject, currentIndex)

protected:
    void start() override;

private:
    Routine cycle();
};

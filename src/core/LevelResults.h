// LevelResults.h — the access point through which a part of a level ends it: the level-result flow
// (GamePlayManager) derives from LevelResults and registers itself in `instance` when created.
// Until one has, LevelComplete does nothing.
#pragma once
#include "platform/Component.h"

class LevelResults : public Component {
public:
    static inline Ref<LevelResults> instance; // the scene's result flow, or none

    virtual void LevelComplete() = 0;

    // Completes the level through the registered flow; false (and nothing happens) without one.
    static bool complete() {
        LevelResults* flow = instance.get();
        if (!flow) return false;
        flow->LevelComplete();
        return true;
    }
};

// Level.h — one numbered level as a fixed sequence of tasks: a story panel first, then each task
// with player control, each followed by its cut-scene between two fades, and after the last one
// the hand-off to the result flow as complete.
#pragma once
#include "core/GlobalFlags.h"
#include "platform/Component.h"
#include "platform/Registered.h"

#include <cstdint>
#include <string>
#include <vector>

class Level : public Component, public LevelShared {
public:
    static RegisteredRef<Level> instance; // the running level

    // Settings (from the level's description)
    std::vector<Ref<GameObject>> tasks;     // one object per task, by task number
    std::vector<Ref<GameObject>> cutScenes; // cut-scene played after task i, at i
    std::vector<float> cutSceneTime;        // seconds of cut-scene i
    std::vector<std::string> taskTexts;     // element 0 is shown on the story panel

    // State
    int32_t taskCount = 0; // the current task; only grows

    static constexpr float kFadeSeconds = 1.0f;   // real seconds the fade image stays up
    static constexpr float kSwitchSeconds = 0.5f; // scaled seconds into a fade before the switch

    void ActivePlayer(); // leaves the story panel (or a cut-scene) for the current task
    void taskComplete(); // the current task's goal is reached

    FIELDS(Level, tasks, cutScenes, cutSceneTime, taskTexts, taskCount)
    BINDABLE(Level, ActivePlayer, taskComplete)

protected:
    void awake() override;
    void start() override;

private:
    Routine FadeScreen();
    Routine DelayActivePlayer();
    Routine delay();
};

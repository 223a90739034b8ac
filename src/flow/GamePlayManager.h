// GamePlayManager.h — the result sequences of a level: completing it (reward, the next level
// opened, the result panel) and failing it (after a grace period that a completion cancels).
#pragma once
#include "platform/Component.h"
#include "platform/Registered.h"

#include <cstdint>

class GamePlayManager : public Component {
public:
    static RegisteredRef<GamePlayManager> instance; // the gameplay scene's manager

    int32_t currentLevel = 1; // the saved current level number, read when created

    static constexpr int32_t kLevelCount = 10;
    static constexpr float kReward = 1000.0f;      // coins for a completed level
    static constexpr float kFailGrace = 2.0f;      // real seconds before a failure takes hold
    static constexpr float kFailPanelDelay = 2.0f; // real seconds before the failed panel
    static constexpr float kResultAdDelay = 1.0f;  // real seconds before the result interstitial

    void LevelComplete();
    void LevelFailed(); // starts failedDelay
    Routine failedDelay();

    FIELDS(GamePlayManager, currentLevel)
    BINDABLE(GamePlayManager, LevelComplete, LevelFailed)

protected:
    void awake() override;
    void start() override;

private:
    Routine resultAd();
};

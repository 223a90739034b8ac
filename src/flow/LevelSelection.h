// LevelSelection.h — the level screen: ten level buttons, locked above the highest open level;
// the locked level right after it can be opened by watching a rewarded ad.
#pragma once
#include "platform/Component.h"

#include <cstdint>
#include <vector>

class AudioSource;
class Button;

class LevelSelection : public Component {
public:
    static inline int32_t SelectedLevel = 0; // the level last tapped, 1-based

    // Settings (from the scene)
    std::vector<Ref<Button>> Levels; // Levels[k] is level k + 1
    Ref<GameObject> LoadScreen;      // loading screen to the gameplay scene
    Ref<GameObject> NoInternet;
    Ref<GameObject> WatchAd; // offers the next level for an ad
    Ref<AudioSource> LevelSelectSound;

    // State
    int32_t OpenLevels = 1; // highest open level, copied from the saved value

    static constexpr float kLoadDelay = 0.3f; // scaled seconds between the tap and the loading screen
    static constexpr const char* kMenuScene = "MainMenu";

    void LevelSelected(int32_t i);
    void BackBtn();
    void ShowRewardedAd();
    void VideoRewardGiven();
    void RewardVideoFailed();
    void LockLevels();
    void SetSettings();

    FIELDS(LevelSelection, Levels, LoadScreen, NoInternet, WatchAd, LevelSelectSound, OpenLevels)
    BINDABLE(LevelSelection, LevelSelected, BackBtn, ShowRewardedAd, LockLevels, SetSettings)

protected:
    void start() override;
    void update() override;

private:
    Routine loadAfterDelay();
    Routine skipLevel();
    bool loadStarted = false;
};

// GamePlayBtns.h — the in-game buttons: pause and resume, restart and main menu, the rate-us
// panel, the watch-ad panel that resumes play after a rewarded ad, the no-internet panel, and
// the objective panel shown on the very first play. Escape (the back key) pauses and resumes.
#pragma once
#include "core/GlobalFlags.h"
#include "platform/Component.h"

class GamePlayBtns : public Component, public GamePlayBtnsShared {
public:
    Ref<GameObject> objectivePanel; // shown once, on the first play after installation
    Ref<GameObject> pausePanel;
    Ref<GameObject> restartLoadScreen; // loading screen back into this level
    Ref<GameObject> menuLoadScreen;    // loading screen to the main menu

    static constexpr float kObjectiveDelay = 1.0f; // scaled seconds after the scene starts

    void Pause();
    void Resume();
    void Restart();
    void Menu();
    void RateUs();
    void RateLater();
    void WatchAdConfirm();
    void ShowRewardedAd();
    void NoInternetOk();
    void VideoRewardGiven();
    void RewardVideoFailed();
    void ShowAd();

    FIELDS(GamePlayBtns, objectivePanel, pausePanel, restartLoadScreen, menuLoadScreen)
    BINDABLE(GamePlayBtns, Pause, Resume, Restart, Menu, RateUs, RateLater, WatchAdConfirm, ShowRewardedAd,
             NoInternetOk)

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    Routine showObjective();
    Routine rewardGiven();
    bool inPlay() const; // no result panel is up
};

// UIButtons.h — the buttons of the result and pause panels: pause, resume, restart, main menu,
// next level, and the double reward for a rewarded ad (once per result panel).
#pragma once
#include "platform/Component.h"

#include <vector>

class Button;
class Label;

class UIButtons : public Component {
public:
    Ref<Label> rewardText;                       // the reward shown on the result panel
    std::vector<Ref<Button>> doubleRewardButton; // buttons offering the double reward
    Ref<GameObject> watchAd;                     // confirm panel for the double-reward ad
    Ref<GameObject> noInternet;
    Ref<GameObject> pausePanel;
    Ref<GameObject> restartLoadingScreen;
    Ref<GameObject> mainMenuLoadingScreen;
    Ref<GameObject> nextLevelLoadingScreen;

    static constexpr float kDoubleReward = 1000.0f;

    void Pause();
    void Resume();
    void Restart();
    void MainMenu();
    void NextLevel();
    void WatchADConfrm();
    void ShowRewardedAd();
    void NoInternetOk();
    void VideoRewardGiven();
    void VideoRewardFailed();

    FIELDS(UIButtons, rewardText, doubleRewardButton, watchAd, noInternet, pausePanel, restartLoadingScreen,
           mainMenuLoadingScreen, nextLevelLoadingScreen)
    BINDABLE(UIButtons, Pause, Resume, Restart, MainMenu, NextLevel, WatchADConfrm, ShowRewardedAd,
             NoInternetOk)
};

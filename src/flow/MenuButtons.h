// MenuButtons.h — the main menu: Play, the settings panel with its sound, music, vibration and
// render quality toggles, the privacy-policy panel and page, the rate button, the exit question on the back
// key, and the start-bonus panel on the first run.
#pragma once
#include "platform/Component.h"

#include <string>

class AudioSource;
enum class RenderQuality;

class MenuButtons : public Component {
public:
    // Settings (from the scene)
    Ref<GameObject> PrivPolicy; // privacy-policy panel
    Ref<GameObject> ExitPanel;  // exit question
    Ref<GameObject> SettingsPanel;
    Ref<GameObject> startBonus; // shown on the first run
    Ref<GameObject> loadScreen; // loading screen started by Play
    Ref<GameObject> rateNotice; // says so when the store page cannot be opened
    Ref<GameObject> soundOn, soundOff;
    Ref<GameObject> musicOn, musicOff;
    Ref<GameObject> vibOn, vibOff;
    Ref<GameObject> qualityHigh, qualityLow;
    Ref<AudioSource> NormalSounds; // button click
    Ref<AudioSource> playBtn;      // Play button sound
    std::string privacyPolicyUrl = "https://storekeeper.example/privacy";
    static constexpr float kRateNoticeSeconds = 4.0f; // real seconds the notice stays up

    void Play();
    void showSettings();
    void closeSettings();
    void privClicked();
    void PrivAccepted();
    void VisitWeb();
    void ChangeConsent(); // the consent service's own form, to give or withdraw consent to ads
    void Rate();
    void PlaneSelection();
    void dontExit();
    void Exit();
    void ChangeSound();
    void ChangeMusic();
    void ChangeVib();
    void ChangeQuality(); // high and low in turn, drawn at once
    void SetSettings();   // applies the saved settings to the toggles

    FIELDS(MenuButtons, PrivPolicy, ExitPanel, SettingsPanel, startBonus, loadScreen, rateNotice, soundOn,
           soundOff, musicOn, musicOff, vibOn, vibOff, qualityHigh, qualityLow, NormalSounds, playBtn,
           privacyPolicyUrl)
    BINDABLE(MenuButtons, Play, showSettings, closeSettings, privClicked, PrivAccepted, VisitWeb, Rate,
             PlaneSelection, dontExit, Exit, ChangeSound, ChangeMusic, ChangeVib, ChangeQuality, SetSettings,
             ChangeConsent)

protected:
    void start() override;
    void update() override;

private:
    void click();
    void showQuality(RenderQuality quality);
    void showRateNotice();
    Routine hideRateNotice();

    RoutineHandle rateNoticeHide_; // the notice's time-out, started again by a second press
};

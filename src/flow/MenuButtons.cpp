#include "flow/MenuButtons.h"

#include "ads/MobAdsNetwork.h"
#include "core/BGMLoop.h"
#include "core/GamePrefs.h"
#include "core/SavedKeys.h"
#include "flow/QualitySetting.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/services/AppQuit.h"
#include "platform/services/OpenUrl.h"
#include "platform/services/ScreenSleep.h"
#include "platform/services/Vibration.h"
#include "platform/services/simulated/ConsentService.h"

namespace {
void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}
// Takes parents into account: a panel that is active itself but sits under a hidden parent does
// not count as shown.
bool shown(const Ref<GameObject>& object) {
    const GameObject* o = object.get();
    return o && o->activeInHierarchy();
}
// Without a BGMLoop nothing is switched, but callers still save the player's choice.
void music(bool on) {
    if (BGMLoop* bgm = BGMLoop::BGM.get()) on ? bgm->musicOn() : bgm->musicOff();
}
} // namespace

void MenuButtons::start() {
    world().system<ScreenSleep>().setSleepTimeout(ScreenSleep::kNeverSleep);
    _GamePrefs::SetPolicy(1);
    world().system<Prefs>().save();
    setActive(PrivPolicy, false);
    SetSettings();
    Prefs& prefs = world().system<Prefs>();
    if (prefs.getInt(SavedKeys::BonusGiven) == 0) {
        // Stored in the same step that opens the panel, so the next start finds 1 and hides it.
        prefs.setInt(SavedKeys::BonusGiven, 1);
        setActive(startBonus, true);
    } else {
        setActive(startBonus, false);
    }
}

void MenuButtons::SetSettings() {
    Audio& audio = world().system<Audio>();
    // The quality shown is the one drawn: the saved choice or, without one, the driver's pick,
    // which stays unsaved so that another machine picks its own.
    showQuality(world().system<Renderer>().quality);
    // A stored 0 holds no choice yet: it is saved as on and its toggle keeps the scene's state.
    if (_GamePrefs::GetMusic() == 0.0f) {
        music(true);
        _GamePrefs::SetMusic(2.0f);
    } else {
        setActive(musicOff, false);
        setActive(musicOn, false);
        const bool on = _GamePrefs::GetMusic() == 2.0f;
        music(on);
        setActive(on ? musicOn : musicOff, true);
    }
    if (_GamePrefs::GetSound() == 0.0f) {
        _GamePrefs::SetSound(2.0f);
    } else {
        setActive(soundOn, false);
        setActive(soundOff, false);
        const bool on = _GamePrefs::GetSound() == 2.0f;
        setActive(on ? soundOn : soundOff, true);
        audio.setListenerPaused(!on);
    }
    if (_GamePrefs::GetVibration() == 0) {
        _GamePrefs::SetVibration(2);
        return;
    }
    setActive(vibOn, false);
    setActive(vibOff, false);
    setActive(_GamePrefs::GetVibration() == 2 ? vibOn : vibOff, true);
}

void MenuButtons::update() {
    // While the policy or settings panel is open the back key does nothing; it does not close
    // them.
    if (shown(PrivPolicy) || shown(SettingsPanel)) return;
    if (world().system<Input>().backPressed()) setActive(ExitPanel, true);
}

void MenuButtons::click() {
    if (AudioSource* s = NormalSounds.get()) s->play();
}

void MenuButtons::Play() {
    if (AudioSource* s = playBtn.get()) s->play();
    setActive(loadScreen, true);
}

void MenuButtons::showSettings() {
    click();
    setActive(SettingsPanel, true);
}
void MenuButtons::closeSettings() {
    click();
    setActive(SettingsPanel, false);
}

void MenuButtons::privClicked() {
    click();
    setActive(PrivPolicy, true);
}
void MenuButtons::PrivAccepted() {
    click();
    _GamePrefs::SetPolicy(1);
    world().system<Prefs>().save();
    setActive(PrivPolicy, false);
}

void MenuButtons::ChangeConsent() {
    click();
    world().system<ConsentService>().showPrivacyOptionsForm([](std::optional<FormError> error) {
        if (error) Log::warning("The consent form could not be shown: " + error->message);
    });
}

void MenuButtons::VisitWeb() {
    click();
    world().system<OpenUrl>().open(privacyPolicyUrl);
}

void MenuButtons::Rate() {
    click();
    MobAdsNetwork* ads = MobAdsNetwork::instance.get();
    if (!ads) {
        showRateNotice();
        return;
    }
    Ref<MenuButtons> self(*this);
    ads->OpenStorePage([self] {
        if (MenuButtons* menu = self.get()) menu->showRateNotice();
    });
}

void MenuButtons::showRateNotice() {
    if (!rateNotice.get()) return;
    setActive(rateNotice, true);
    stopRoutine(rateNoticeHide_);
    rateNoticeHide_ = startRoutine(hideRateNotice());
}

Routine MenuButtons::hideRateNotice() {
    co_await waitRealtime(kRateNoticeSeconds);
    setActive(rateNotice, false);
}

void MenuButtons::PlaneSelection() {
    click();
}

void MenuButtons::dontExit() {
    click();
    setActive(ExitPanel, false);
}
void MenuButtons::Exit() {
    click();
    world().system<AppQuit>().quit();
}

// Only a stored 2 counts as on, so 1 and an unset 0 both switch to on.
void MenuButtons::ChangeSound() {
    setActive(soundOn, false);
    setActive(soundOff, false);
    Audio& audio = world().system<Audio>();
    if (_GamePrefs::GetSound() == 2.0f) {
        _GamePrefs::SetSound(1.0f);
        audio.setListenerPaused(true);
        setActive(soundOff, true);
    } else {
        setActive(soundOn, true);
        _GamePrefs::SetSound(2.0f);
        audio.setListenerPaused(false);
        // The click comes after the listener is released so that it can be heard. Switching sound
        // off plays none.
        click();
    }
}

void MenuButtons::ChangeMusic() {
    setActive(musicOn, false);
    setActive(musicOff, false);
    click();
    // A stored 2 becomes 1 and anything else becomes 2. The click above belongs to sound, not
    // music, so it is played in both directions.
    if (_GamePrefs::GetMusic() == 2.0f) {
        setActive(musicOff, true);
        _GamePrefs::SetMusic(1.0f);
        music(false);
    } else {
        _GamePrefs::SetMusic(2.0f);
        music(true);
        setActive(musicOn, true);
    }
}

void MenuButtons::showQuality(RenderQuality quality) {
    setActive(qualityHigh, quality == RenderQuality::High);
    setActive(qualityLow, quality == RenderQuality::Low);
}

void MenuButtons::ChangeQuality() {
    click();
    const RenderQuality next =
        world().system<Renderer>().quality == RenderQuality::High ? RenderQuality::Low : RenderQuality::High;
    QualitySetting::choose(world(), next);
    showQuality(next);
}

void MenuButtons::ChangeVib() {
    if (_GamePrefs::GetVibration() == 2) {
        setActive(vibOff, true);
        setActive(vibOn, false);
        _GamePrefs::SetVibration(1);
    } else {
        // Gives one buzz as feedback when vibration is switched on; the other branch stays still.
        world().system<Vibration>().vibrate();
        _GamePrefs::SetVibration(2);
        setActive(vibOff, false);
        setActive(vibOn, true);
    }
}

/*
 * Checks what the player sees and hears as feedback: the timed notice panel, the tutorial arrows,
 * and the music and sound settings. Each test builds the objects by hand, steps the world so that
 * components run, then inspects their state. Settings that a component is meant to pick up are
 * saved before the first step. Notices and music are reached through static entry points, while
 * tutorial progress is kept in the prefs.
 */
#include "GameTestWorld.h"

#include "core/BGMLoop.h"
#include "core/GamePrefs.h"
#include "core/Notification.h"
#include "core/ShowNotification.h"
#include "core/SoundController.h"
#include "core/TutorialArrow.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipBank.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

// Raw pointers into objects owned by the test world, so a NoticePanel must not outlive the
// GameTestWorld it was made from.
struct NoticePanel {
    ShowNotification* notice;
    Image* image;
    Label* text;
    RectTransform* rect;
};

// Builds the panel with its image and rect, a child label and a child icon. ShowNotification is
// added last, when the parts it works on are already in place.
NoticePanel makeNoticePanel(GameTestWorld& t) {
    GameObject& panel = t.object("Notice");
    RectTransform& rect = panel.addComponent<RectTransform>();
    Image& image = panel.addComponent<Image>();
    GameObject& label = t.object("Text", &panel.transform());
    Label& text = label.addComponent<Label>();
    t.object("Icon", &panel.transform()).addComponent<Image>();
    ShowNotification& notice = panel.addComponent<ShowNotification>();
    return {&notice, &image, &text, &rect};
}

TEST(Notification, staysThreeSecondsThenDriftsUpWhileFadingForOne) {
    GameTestWorld t;
    NoticePanel p = makeNoticePanel(t);
    EXPECT_FALSE(p.notice->gameObject().activeSelf()); // hidden until a notice comes
    Notification::ShowNotification("Shelf Full");
    EXPECT_TRUE(p.notice->gameObject().activeSelf());
    EXPECT_EQ(p.text->text, "Shelf Full");
    EXPECT_EQ(p.image->color(), (Color{1, 0, 0, 1}));

    // Still inside the three-second stay, so neither the flag nor the alpha may have moved.
    t.run(2.9f);
    EXPECT_FALSE(p.notice->isFading);
    EXPECT_FLOAT_EQ(p.image->color().a, 1.0f);
    t.run(0.6f); // 3.5 s: half way through the fade
    EXPECT_TRUE(p.notice->isFading);
    EXPECT_NEAR(p.image->color().a, 0.5f, 0.05f);
    EXPECT_NEAR(p.text->color().a, 0.5f, 0.05f);
    EXPECT_NEAR(p.rect->anchoredPosition.y, 0.5f, 0.05f);
    // Total is now 2.9 + 0.6 + 0.55 = 4.05 s, just past three seconds of stay plus one of fade.
    t.run(0.55f);
    EXPECT_FALSE(p.notice->gameObject().activeSelf());
    EXPECT_FALSE(p.notice->isFading);
}

TEST(Notification, aSecondNoticeDuringTheFadeRestartsLooksButNotTheFade) {
    GameTestWorld t;
    NoticePanel p = makeNoticePanel(t);
    Notification::ShowNotification("Not Enough Money");
    // 3.5 s is half a second into the fade, so the next notice arrives while the panel is part
    // transparent and part raised.
    t.run(3.5f);
    ASSERT_TRUE(p.notice->isFading);
    const float progress = p.notice->fadeTime;
    Notification::ShowNotification("Shelf Full");
    EXPECT_EQ(p.text->text, "Shelf Full");
    EXPECT_FLOAT_EQ(p.image->color().a, 1.0f);
    EXPECT_FLOAT_EQ(p.rect->anchoredPosition.y, 0.0f);
    // Text, alpha and position are reset but the fade clock is not, so about half a second of the
    // old fade is left for the new notice.
    EXPECT_NEAR(p.notice->fadeTime, progress, 1e-6f);
    t.run(0.6f); // the old fade completes and takes the panel with it
    EXPECT_FALSE(p.notice->gameObject().activeSelf());
    // Longer than the three-second delay, so a delay still pending from the second notice would
    // show up here as a running fade.
    t.run(3.5f); // the second notice's delay was dropped: it never fades in again
    EXPECT_FALSE(p.notice->gameObject().activeSelf());
    EXPECT_FALSE(p.notice->isFading);
}

// There is nothing to observe without a panel; the test passes if the call and the following frame
// complete.
TEST(Notification, beforeAnyPanelExistsDoesNothing) {
    GameTestWorld t;
    Notification::ShowNotification("Shelf Full");
    t.step();
    SUCCEED();
}

// Arrows are appended in creation order, so index i in the list is the arrow of tutorial step i.
// They start inactive, which means an active arrow later on was shown by the component.
TutorialArrow& makeArrows(GameTestWorld& t, int steps) {
    GameObject& row = t.object("Arrows");
    TutorialArrow& arrows = row.addComponent<TutorialArrow>();
    for (int i = 0; i < steps; ++i) {
        GameObject& a = t.object("Arrow" + std::to_string(i), &row.transform());
        a.setActive(false);
        arrows.Arrows.emplace_back(a);
    }
    return arrows;
}

TEST(TutorialArrow, stepsAreSavedAndADoneStepNeverShowsAgain) {
    GameTestWorld t;
    TutorialArrow& arrows = makeArrows(t, 7);
    t.step();
    EXPECT_TRUE(arrows.Arrows[0]->activeSelf());
    arrows.TaskComp(0);
    arrows.ShowNextTask(1);
    EXPECT_FALSE(arrows.Arrows[0]->activeSelf());
    EXPECT_TRUE(arrows.Arrows[1]->activeSelf());
    // Step 0 was completed above, so asking for it again must leave its arrow hidden.
    arrows.ShowNextTask(0);
    EXPECT_FALSE(arrows.Arrows[0]->activeSelf());
    arrows.TaskComp(5); // its arrow was never shown: still recorded
    EXPECT_EQ(t.world.system<Prefs>().getInt("Tutorial5", 0), 1);
    // Seven arrows give indexes 0 to 6, so 12 is out of range for the list but must still reach
    // the prefs.
    arrows.TaskComp(12); // no arrow for it: logged, still recorded
    EXPECT_EQ(_GamePrefs::GetTutorial(12), 1);
}

TEST(TutorialArrow, afterARestartTheFirstArrowStaysHiddenOnceTheLaptopWasOpened) {
    GameTestWorld t;
    // Saved before the arrows exist and before the first step, since that step is what would
    // otherwise show arrow 0.
    _GamePrefs::SetTutorial(0); // done in an earlier run
    TutorialArrow& arrows = makeArrows(t, 7);
    t.step();
    EXPECT_FALSE(arrows.Arrows[0]->activeSelf());
}

// Takes the bare World, not the test wrapper, because the scene builder callbacks receive only
// that. The tag lets the scene test count music objects.
GameObject& musicObject(World& world) {
    GameObject& o = world.createObject("Music");
    o.setTag(BGMLoop::kTag);
    AudioSource& source = o.addComponent<AudioSource>();
    source.clip = world.system<ClipBank>().get("tune");
    source.loop = true;
    o.addComponent<BGMLoop>();
    return o;
}

TEST(Sound, oneMusicObjectSurvivesSceneLoadsWithoutRestarting) {
    GameTestWorld t;
    SceneManager& scenes = t.world.system<SceneManager>();
    // This builder runs on each load of the menu, so the second visit makes another music object,
    // and one of the two has to go.
    scenes.addScene("MainMenu", 1, [](World& w) { musicObject(w); });
    scenes.addScene("Store", 2, [](World& w) { w.createObject("Shelf"); });
    scenes.load("MainMenu");
    t.step(2);
    BGMLoop* music = BGMLoop::BGM.get();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->music->isPlaying());
    t.run(1.0f);
    const float position = music->music->time;
    EXPECT_GT(position, 0.5f);

    scenes.load("Store");
    t.step(2);
    scenes.load("MainMenu");
    t.step(2);
    int musicObjects = 0;
    // compareTag adds 1 for a match and 0 otherwise, which makes the sum a count of tagged
    // objects.
    for (GameObject* o : t.world.allObjects())
        musicObjects += o->compareTag(BGMLoop::kTag);
    EXPECT_EQ(musicObjects, 1);
    EXPECT_EQ(BGMLoop::BGM.get(), music);
    // A restart on the second menu load would have put the time back near zero, well below the
    // saved position of over half a second.
    EXPECT_GE(music->music->time, position); // kept playing, never restarted
}

TEST(Sound, effectsFollowTheSoundSettingAndMusicIgnoresThePause) {
    struct Case {
        float sound, music;
        bool listenerPaused;
        float musicVolume;
    };
    // In these rows a sound setting of 1 pauses the listener and 2 leaves it running, while a
    // music setting of 2 gives full volume and 1 gives none.
    for (const Case& c : {Case{1.0f, 2.0f, true, 1.0f}, Case{2.0f, 1.0f, false, 0.0f}}) {
        GameTestWorld t;
        _GamePrefs::SetSound(c.sound);
        _GamePrefs::SetMusic(c.music);
        GameObject& o = t.object("Sounds");
        AudioSource& music = o.addComponent<AudioSource>();
        music.clip = t.world.system<ClipBank>().get("tune");
        // Starts silent, so a volume of 1 in the first row can only have been set during the step.
        music.volume = 0.0f;
        SoundController& sounds = o.addComponent<SoundController>();
        sounds.GamePlayBGMusic = music;
        t.step();
        EXPECT_EQ(t.world.system<Audio>().listenerPaused(), c.listenerPaused);
        EXPECT_FLOAT_EQ(music.volume, c.musicVolume);
        // This row also has the listener paused, so the music is heard only because its source
        // ignores that pause.
        if (c.music == 2.0f) {
            EXPECT_TRUE(music.ignoreListenerPause);
            EXPECT_TRUE(music.isPlaying());
        }
    }
}

TEST(Sound, gameplayMusicOnNeedsMusicTwoWhileMusicOnAlsoTakesZero) {
    GameTestWorld t;
    _GamePrefs::SetMusic(0.0f);
    GameObject& o = t.object("Sounds");
    AudioSource& music = o.addComponent<AudioSource>();
    music.clip = t.world.system<ClipBank>().get("tune");
    SoundController& sounds = o.addComponent<SoundController>();
    sounds.GamePlayBGMusic = music;
    t.step();
    EXPECT_FALSE(music.isPlaying());
    // Same saved setting of 0, but this object plays through BGMLoop, which starts its source
    // where SoundController did not.
    GameObject& m = musicObject(t.world);
    t.step();
    EXPECT_TRUE(m.getComponent<AudioSource>()->isPlaying());
}

} // namespace

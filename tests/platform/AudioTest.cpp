/*
 * Checks sound on two levels. The AudioWorld tests step a World in fixed frames and watch each
 * AudioSource's clock, its one-shots and the count of audible voices; the Mixer tests publish
 * voice snapshots by hand and inspect the rendered samples. The ClipBank tests examine the clips
 * themselves. A snapshot tells the mixer what the game believes is playing, while the mixer keeps
 * its own cursor between snapshots.
 */
#include "platform/audio/Audio.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipBank.h"
#include "platform/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kFrame = 0.1f;

// The samples hold a constant 0.25, not zero. The sample count is cut to a whole number, so a
// length may fall short by a fraction of a sample.
ClipRef silentSeconds(float seconds) {
    return std::make_shared<const AudioClip>("test", 44100,
                                             std::vector<float>(size_t(seconds * 44100), 0.25f));
}

struct AudioWorld : ::testing::Test {
    World world{World::Config{kFrame, 1}};
    // Initialised from world, so it has to stay declared after it.
    Audio& audio = world.system<Audio>();

    // Each call makes a new object, so two sources in one test share nothing but the world.
    AudioSource& source(ClipRef clip, bool loop = false) {
        auto& s = world.createObject("Speaker").addComponent<AudioSource>();
        s.clip = std::move(clip);
        s.loop = loop;
        return s;
    }
};

TEST_F(AudioWorld, timeAdvancesWhilePlayingAndStopsAtTheEnd) {
    AudioSource& s = source(silentSeconds(1.0f));
    s.play();
    world.step(5);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time, 0.5f, 1e-4f);
    // Eleven frames make 1.1 s, past the end of the 1 s clip, so the source has stopped and its
    // time is back at zero instead of resting at the end.
    world.step(6);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time, 0.0f);
}

TEST_F(AudioWorld, timeFollowsTheUnscaledClockSoAFrozenGameKeepsItsMusic) {
    AudioSource& s = source(silentSeconds(2.0f));
    world.time().timeScale = 0.0f;
    s.play();
    world.step(4);
    EXPECT_NEAR(s.time, 0.4f, 1e-4f);
}

TEST_F(AudioWorld, listenerPauseFreezesAndSilencesSourcesThatDoNotIgnoreIt) {
    AudioSource& effect = source(silentSeconds(5.0f));
    AudioSource& music = source(silentSeconds(5.0f));
    music.ignoreListenerPause = true;
    effect.play();
    music.play();
    world.step(2);
    audio.setListenerPaused(true);
    world.step(3);
    // The effect ran for two frames and was then held at 0.2 s, while the music went on for all
    // five and reached 0.5 s.
    EXPECT_NEAR(effect.time, 0.2f, 1e-4f);
    EXPECT_TRUE(effect.isPlaying()) << "the pause holds a sound, it does not stop it";
    EXPECT_NEAR(music.time, 0.5f, 1e-4f);
    EXPECT_EQ(audio.audibleVoiceCount(), 1);

    audio.setListenerPaused(false);
    world.step(1);
    EXPECT_NEAR(effect.time, 0.3f, 1e-4f);
    EXPECT_EQ(audio.audibleVoiceCount(), 2);
}

TEST_F(AudioWorld, sourcePauseHoldsItsPlaceAndPlayResumesFromThere) {
    AudioSource& s = source(silentSeconds(5.0f));
    s.play();
    world.step(3);
    s.pause();
    world.step(3);
    EXPECT_NEAR(s.time, 0.3f, 1e-4f);
    s.play();
    world.step(1);
    EXPECT_NEAR(s.time, 0.4f, 1e-4f);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time, 0.0f);
}

TEST_F(AudioWorld, aLoopingClipWrapsAround) {
    AudioSource& s = source(silentSeconds(0.5f), true);
    s.play();
    // Seven frames make 0.7 s, which wraps once in a 0.5 s clip and leaves 0.2 s.
    world.step(7);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time, 0.2f, 1e-4f);
}

TEST_F(AudioWorld, settingTimeMovesThePlaybackPosition) {
    AudioSource& s = source(silentSeconds(2.0f));
    s.play();
    world.step(1);
    // time is writable as well as readable: the written value replaces the 0.1 s reached so far,
    // and the next frame adds its own 0.1 s to give 1.6.
    s.time = 1.5f;
    world.step(1);
    EXPECT_NEAR(s.time, 1.6f, 1e-4f);
}

TEST_F(AudioWorld, oneShotsOverlapAndEndOnTheirOwn) {
    AudioSource& s = source(nullptr);
    // At 0.35 s a shot ends during its fourth frame. The second shot starts one frame later, so
    // after four frames one is left and after five none.
    const ClipRef shot = silentSeconds(0.35f);
    s.playOneShot(shot);
    world.step(1);
    s.playOneShot(shot, 0.5f);
    world.step(1);
    EXPECT_EQ(audio.oneShotCount(), 2);
    EXPECT_EQ(audio.audibleVoiceCount(), 2);
    EXPECT_FALSE(s.isPlaying()) << "one-shots do not count as the source's clip";
    world.step(2);
    EXPECT_EQ(audio.oneShotCount(), 1);
    world.step(1);
    EXPECT_EQ(audio.oneShotCount(), 0);
}

TEST_F(AudioWorld, oneShotsHoldUnderTheListenerPauseAndStopWithTheirSource) {
    AudioSource& s = source(nullptr);
    s.playOneShot(silentSeconds(0.25f));
    audio.setListenerPaused(true);
    // Ten frames are 1 s, four times the length of the shot, yet the pause keeps it counted while
    // it is not audible.
    world.step(10);
    EXPECT_EQ(audio.oneShotCount(), 1);
    EXPECT_EQ(audio.audibleVoiceCount(), 0);
    s.stop();
    EXPECT_EQ(audio.oneShotCount(), 0);
}

TEST_F(AudioWorld, disablingASourceSilencesItAndPlayOnAwakeStartsItAgain) {
    AudioSource& s = source(silentSeconds(3.0f), true);
    s.playOnAwake = true;
    // playOnAwake was set after the component had been added, so the object is switched off and on
    // to make the source wake with the flag in place.
    s.gameObject().setActive(false);
    s.gameObject().setActive(true);
    world.step(2);
    EXPECT_TRUE(s.isPlaying());
    s.gameObject().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    world.step(1);
    EXPECT_EQ(audio.audibleVoiceCount(), 0);
    s.play();
    EXPECT_FALSE(s.isPlaying()) << "an inactive source cannot play";
}

TEST_F(AudioWorld, aCopyOfAPlayingSourceStartsSilentWithAVoiceOfItsOwn) {
    AudioSource& s = source(silentSeconds(3.0f), true);
    s.play();
    world.step(2);
    GameObject& copy = world.instantiate(s.gameObject());
    EXPECT_FALSE(copy.getComponent<AudioSource>()->isPlaying());
    copy.getComponent<AudioSource>()->play();
    world.step(1);
    EXPECT_EQ(audio.audibleVoiceCount(), 2);
    // The copy starts from zero: it reads 0.1 s after its first frame, not the 0.2 s the original
    // had reached plus one frame.
    EXPECT_NEAR(copy.getComponent<AudioSource>()->time, 0.1f, 1e-4f);
}

TEST(ClipBank, everyClipSoundsAndHasAPlausibleLength) {
    World world(World::Config{kFrame, 1});
    ClipBank& clips = world.system<ClipBank>();
    struct Expected {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Expected table[] = {
        {"click", 0.01f, 0.1f},      {"beep", 0.05f, 0.5f},      {"chime", 0.5f, 2.0f},
        {"scanner", 0.05f, 0.3f},    {"cashDrawer", 0.3f, 1.5f}, {"coin", 0.1f, 1.0f},
        {"door", 0.3f, 1.5f},        {"pick", 0.03f, 0.3f},      {"drop", 0.1f, 0.5f},
        {"place", 0.03f, 0.3f},      {"cardKey", 0.02f, 0.2f},   {"levelComplete", 0.8f, 3.0f},
        {"levelFailed", 0.8f, 3.0f}, {"tune", 8.0f, 30.0f}};
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        const ClipRef clip = clips.get(e.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_GE(clip->length(), e.minSeconds);
        EXPECT_LE(clip->length(), e.maxSeconds);
        EXPECT_GT(clip->peak(), 0.2f);
        EXPECT_LE(clip->peak(), 1.0f);
        // Energy spread through the clip, not one spike: a quarter of the samples are not near zero.
        int loud = 0;
        for (float sample : clip->samples())
            loud += std::fabs(sample) > 0.01f;
        EXPECT_GT(loud, clip->sampleCount() / 4);
    }
    // The table has to match the bank in size, so a clip added to the bank needs a row here too.
    EXPECT_EQ(clips.names().size(), std::size(table));
    EXPECT_EQ(clips.get("no such clip"), nullptr);
}

TEST(ClipBank, theTuneLoopsWithoutAJump) {
    World world;
    const ClipRef tune = world.system<ClipBank>().get("tune");
    ASSERT_TRUE(tune);
    const std::vector<float>& s = tune->samples();
    float largestStep = 0.0f;
    for (size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    // The seam from the last sample back to the first may be little larger than the biggest step
    // between neighbours inside the clip; a larger jump would be heard as a click on every loop.
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep * 1.5f);
}

// The mixer is what the device thread runs; mixing on the test thread shows what would be heard.
TEST_F(AudioWorld, theMixerRendersWhatIsPlayingAndNothingWhilePaused) {
    AudioSource& s = source(world.system<ClipBank>().get("tune"), true);
    s.play();
    world.step(1);
    // Room for 4800 frames of two interleaved channels, so out[0] and out[1] are the two channels
    // of the first frame.
    std::vector<float> out(2 * 4800);
    audio.mixer().mix(out.data(), 4800, 2);
    float peak = 0.0f;
    for (float v : out)
        peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f);
    EXPECT_EQ(out[0], out[1]) << "mono clips reach both channels";

    audio.setListenerPaused(true);
    world.step(1);
    // The buffer still holds the tune from the first mix, so the mixer has to write zeros and not
    // just leave the buffer alone.
    audio.mixer().mix(out.data(), 4800, 2);
    for (float v : out)
        ASSERT_EQ(v, 0.0f);
}

TEST(Mixer, keepsItsCursorAcrossSnapshotsAndFollowsASeek) {
    // Each sample equals its own time in seconds, so an output value tells directly which position
    // was played: 0.5 means half a second in.
    const ClipRef ramp = [] {
        std::vector<float> samples(48000);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = float(i) / 48000.0f;
        return std::make_shared<const AudioClip>("ramp", 48000, std::move(samples));
    }();
    Mixer mixer;
    mixer.setOutputRate(48000);
    // The voice carries a bare pointer to the clip, so the ClipRef has to outlive the mixing.
    MixVoice voice{1, 0, ramp.get(), 0.5, 1.0f, false};
    mixer.publish(&voice, 1);
    float out[100];
    mixer.mix(out, 100, 1);
    EXPECT_NEAR(out[0], 0.5f, 1e-4f);
    voice.position = 0.501; // the game's clock a little behind the device: no jump back
    mixer.publish(&voice, 1);
    mixer.mix(out, 100, 1);
    EXPECT_NEAR(out[0], 0.5f + 100.0f / 48000.0f, 1e-4f);
    // A changed seek number is what makes the mixer take the published position; with the same
    // number it kept its own cursor above.
    voice.seek = 1;
    voice.position = 0.1;
    mixer.publish(&voice, 1);
    mixer.mix(out, 100, 1);
    EXPECT_NEAR(out[0], 0.1f, 1e-4f);
}

TEST(Mixer, aClipThatEndedOnTheDeviceIsNotPlayedAgainWhileTheGameCatchesUp) {
    const ClipRef shortClip = std::make_shared<const AudioClip>("c", 48000, std::vector<float>(480, 0.5f));
    Mixer mixer;
    mixer.setOutputRate(48000);
    MixVoice voice{7, 0, shortClip.get(), 0.0, 1.0f, false};
    mixer.publish(&voice, 1);
    std::vector<float> out(1000);
    // The clip has 480 samples, so index 479 is its last one and the rest of the 1000 frames must
    // be silent.
    mixer.mix(out.data(), 1000, 1);
    EXPECT_EQ(out[479], 0.5f);
    EXPECT_EQ(out[480], 0.0f);
    // By the game's clock the 0.01 s clip is only half played, but the same voice with the same
    // seek number must not start again.
    voice.position = 0.005;
    mixer.publish(&voice, 1);
    mixer.mix(out.data(), 1000, 1);
    for (float v : out)
        ASSERT_EQ(v, 0.0f);
}

TEST(Mixer, loudOverlapsBendBelowFullScaleAndQuietOnesPassUntouched) {
    const ClipRef loud = std::make_shared<const AudioClip>("loud", 48000, std::vector<float>(480, 0.9f));
    Mixer mixer;
    mixer.setOutputRate(48000);
    MixVoice voices[] = {{1, 0, loud.get(), 0.0, 1.0f, false},
                         {2, 0, loud.get(), 0.0, 1.0f, false},
                         {3, 0, loud.get(), 0.0, 0.5f, false}};
    float out[10];
    mixer.publish(voices, 2);
    mixer.mix(out, 10, 1);
    // Two voices at 0.9 add up to 1.8, which has to be bent to below 1 and still come out louder
    // than one voice alone.
    EXPECT_GT(out[0], 0.9f);
    EXPECT_LT(out[0], 1.0f);
    // A snapshot replaces the one before, so only the third voice sounds now: 0.9 at half volume
    // is 0.45, unchanged by the limiting.
    mixer.publish(voices + 2, 1);
    mixer.mix(out, 10, 1);
    EXPECT_FLOAT_EQ(out[0], 0.45f);
}
} // namespace

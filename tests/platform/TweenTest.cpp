/*
 * Starts tweens and sequences on a small scene, advances the world in frames of 0.1 s and compares
 * the animated values with numbers worked out by hand. Most tests build a Stage, whose world owns
 * the Tweens system and the object being moved, and keep the returned handle to ask whether the
 * tween is still alive. Values change only when the world steps or a tween is told to complete, so
 * the number of steps before each check is part of what is tested. Callbacks write to local
 * counters or a journal, which shows how often and in which order they ran.
 */
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Stands in for the UI image and the render material: anything with a colour.
struct FakeSwatch {
    Color value = Color::white();
    Color color() const { return value; }
    void setColor(Color c) { value = c; }
};

class Tinted : public Component {
public:
    Color value = Color::white();
    Color color() const { return value; }
    void setColor(Color c) { value = c; }
    FIELDS(Tinted)
};

// Ten frames a second, so a 0.5 s tween ends on the fifth frame.
struct Stage {
    // Has to stay the first member: the references below are initialised from it, in order of
    // declaration.
    World world{World::Config{0.1f, 7}};
    Tweens& tweens = world.system<Tweens>();
    GameObject& parent = world.createObject("Shelf");
    GameObject& box = world.createObject("Box", &parent.transform());
    Transform& t = box.transform();
    FakeSwatch swatch;
    float value = 0.0f;

    // The shelf is off the origin so that world and local positions of the box differ. Local (1,
    // 2, 3) is world (11, 2, 3), and a tween that used the wrong space would miss its target by
    // 10.
    Stage() { parent.transform().setPosition({10, 0, 0}); }
};

void expectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Searches the lines the log holds now and leaves them there. A caller that expects the same
// message twice has to clear the log in between, or the first one answers for the second.
bool logged(std::string_view part) {
    for (const LogLine& line : Log::lines())
        if (line.text.find(part) != std::string::npos) return true;
    return false;
}

void expectSameRotation(Quat actual, Quat expected) {
    // Compares by the angle between the two, not by components, because a quaternion and its
    // negative are the same rotation.
    EXPECT_LT(math::angle(actual, expected), 0.01f);
}

TEST(Tweens, eachKindIsUnderWayBeforeItsLastFrameAndEndsExactlyOnIt) {
    struct Case {
        const char* name;
        std::function<Tween(Stage&)> start;
        std::function<void(Stage&)> expectEnd;
        std::function<bool(Stage&)> atEnd; // false while still under way
    };
    const Vec3 euler{0, 90, 30};
    const std::vector<Case> cases = {
        {"move",
         [](Stage& s) {
             return s.tweens.move(s.t, {1, 2, 3}, 0.5f);
         },
         [](Stage& s) {
             expectVec(s.t.position(), {1, 2, 3});
         },
         [](Stage& s) { return glm::length(s.t.position() - Vec3(1, 2, 3)) < 1e-4f; }},
        {"localMove",
         [](Stage& s) {
             return s.tweens.localMove(s.t, {1, 2, 3}, 0.5f);
         },
         [](Stage& s) {
             expectVec(s.t.localPosition(), {1, 2, 3});
             expectVec(s.t.position(), {11, 2, 3});
         },
         [](Stage& s) { return glm::length(s.t.localPosition() - Vec3(1, 2, 3)) < 1e-4f; }},
        {"rotate to Euler", [euler](Stage& s) { return s.tweens.rotate(s.t, euler, 0.5f); },
         [euler](Stage& s) { expectSameRotation(s.t.rotation(), math::fromEuler(euler)); },
         [euler](Stage& s) { return math::angle(s.t.rotation(), math::fromEuler(euler)) < 0.01f; }},
        {"rotate to quaternion",
         [](Stage& s) {
             return s.tweens.rotate(s.t, math::angleAxis(120, {1, 0, 0}), 0.5f);
         },
         [](Stage& s) {
             expectSameRotation(s.t.rotation(), math::angleAxis(120, {1, 0, 0}));
         },
         [](Stage& s) {
             return math::angle(s.t.rotation(), math::angleAxis(120, {1, 0, 0})) < 0.01f;
         }},
        {"localRotate", [euler](Stage& s) { return s.tweens.localRotate(s.t, euler, 0.5f); },
         [euler](Stage& s) { expectSameRotation(s.t.localRotation(), math::fromEuler(euler)); },
         [euler](Stage& s) { return math::angle(s.t.localRotation(), math::fromEuler(euler)) < 0.01f; }},
        {"scale",
         [](Stage& s) {
             return s.tweens.scale(s.t, {2, 3, 4}, 0.5f);
         },
         [](Stage& s) {
             expectVec(s.t.localScale(), {2, 3, 4});
         },
         [](Stage& s) { return glm::length(s.t.localScale() - Vec3(2, 3, 4)) < 1e-4f; }},
        {"jump",
         [](Stage& s) {
             return s.tweens.jump(s.t, {14, 0, 0}, 1.0f, 2, 0.5f);
         },
         [](Stage& s) {
             expectVec(s.t.position(), {14, 0, 0});
         },
         [](Stage& s) { return glm::length(s.t.position() - Vec3(14, 0, 0)) < 1e-4f; }},
        {"localJump",
         [](Stage& s) {
             return s.tweens.localJump(s.t, {0, 0, 4}, 1.0f, 1, 0.5f);
         },
         [](Stage& s) {
             expectVec(s.t.localPosition(), {0, 0, 4});
         },
         [](Stage& s) { return glm::length(s.t.localPosition() - Vec3(0, 0, 4)) < 1e-4f; }},
        {"shakeScale", [](Stage& s) { return s.tweens.shakeScale(s.t, 0.5f, 0.5f, 10, 90.0f, false); },
         [](Stage& s) {
             expectVec(s.t.localScale(), {1, 1, 1}, 1e-6f);
         },
         [](Stage& s) { return glm::length(s.t.localScale() - Vec3(1)) < 1e-6f; }},
        {"color",
         [](Stage& s) {
             return s.tweens.color(s.swatch, Color{0.2f, 0.4f, 0.6f, 0.8f}, 0.5f);
         },
         [](Stage& s) {
             EXPECT_NEAR(s.swatch.value.r, 0.2f, 1e-5f);
             EXPECT_NEAR(s.swatch.value.g, 0.4f, 1e-5f);
             EXPECT_NEAR(s.swatch.value.b, 0.6f, 1e-5f);
             EXPECT_NEAR(s.swatch.value.a, 0.8f, 1e-5f);
         },
         [](Stage& s) { return std::fabs(s.swatch.value.r - 0.2f) < 1e-5f; }},
        {"fade", [](Stage& s) { return s.tweens.fade(s.swatch, 0.0f, 0.5f); },
         [](Stage& s) {
             EXPECT_EQ(s.swatch.value.a, 0.0f);
             EXPECT_EQ(s.swatch.value.r, 1.0f); // only the alpha moves
         },
         [](Stage& s) { return s.swatch.value.a == 0.0f; }},
        {"value", [](Stage& s) { return s.tweens.value(3, -5, 0.5f, [&s](float v) { s.value = v; }); },
         [](Stage& s) { EXPECT_EQ(s.value, -5.0f); }, [](Stage& s) { return s.value == -5.0f; }},
        {"delayedCall", [](Stage& s) { return s.tweens.delayedCall(0.5f, [&s] { s.value = 1; }); },
         [](Stage& s) { EXPECT_EQ(s.value, 1.0f); }, [](Stage& s) { return s.value == 1.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        int completed = 0;
        Tween tween = c.start(s).onComplete([&] { ++completed; });
        // Four frames are 0.4 s of the 0.5 s, so each kind is still running here and the single
        // step below takes it to its end.
        s.world.step(4);
        EXPECT_TRUE(tween.isActive());
        EXPECT_FALSE(c.atEnd(s));
        EXPECT_EQ(completed, 0);
        s.world.step();
        EXPECT_FALSE(tween.isActive());
        EXPECT_EQ(completed, 1);
        c.expectEnd(s);
        // Extra frames after the end show that completion is reported once and that nothing writes
        // to the value or moves it afterwards.
        s.world.step(3);
        EXPECT_EQ(completed, 1);
        c.expectEnd(s);
    }
}

TEST(Tweens, outQuadIsTheDefaultEaseAndOthersFollowTheirCurves) {
    struct Case {
        const char* name;
        bool setEase;
        Ease ease;
        // The eased value at 40% progress: a tween from 0 to 1 over 1 s, looked at after four
        // frames of 0.1 s.
        float atFourTenths;
    };
    const float pi = math::kPi;
    // With setEase false the ease in the row is not applied, so the first row expects the OutQuad
    // value t(2 - t) = 0.64 and not 0.4. InOutQuad is in its first half at 0.4, where it is 2t
    // squared = 0.32.
    const std::vector<Case> cases = {
        {"default", false, Ease::Linear, 0.4f * (2.0f - 0.4f)},
        {"linear", true, Ease::Linear, 0.4f},
        {"inQuad", true, Ease::InQuad, 0.16f},
        {"outQuad", true, Ease::OutQuad, 0.64f},
        {"inOutQuad", true, Ease::InOutQuad, 2.0f * 0.16f},
        {"inOutSine", true, Ease::InOutSine, 0.5f * (1.0f - std::cos(0.4f * pi))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        Tween t = s.tweens.value(0, 1, 1.0f, [&](float v) { s.value = v; });
        if (c.setEase) t.setEase(c.ease);
        s.world.step(4);
        EXPECT_NEAR(s.value, c.atFourTenths, 1e-4f);
    }
    // A curve has to pass through 0 and 1 at its ends, even one that leaves that range in between,
    // such as InBack. Otherwise a tween would jump when it starts or finish beside its target.
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InBack,
                   Ease::OutBack, Ease::OutBounce}) {
        EXPECT_NEAR(evaluateEase(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(evaluateEase(e, 1.0f), 1.0f, 1e-6f);
    }
}

TEST(Tweens, rotationTakesTheShortWayRound) {
    Stage s;
    s.t.setLocalEulerAngles({0, 350, 0});
    // From 350 to 10 degrees the short way is 20 degrees through zero, so halfway the box faces 0.
    // The long way round would have it at 180.
    s.tweens.localRotate(s.t, Vec3{0, 10, 0}, 1.0f).setEase(Ease::Linear);
    s.world.step(5);
    // Measured as an angular difference because the same heading can be read back as just under
    // 360 or just over 0.
    EXPECT_NEAR(math::deltaAngle(0.0f, s.t.localEulerAngles().y), 0.0f, 0.01f);
}

TEST(Tweens, jumpHopsToItsHeightAndLandsBetweenHops) {
    Stage s;
    s.t.setPosition({0, 0, 0});
    s.tweens.jump(s.t, {4, 0, 0}, 1.5f, 2, 1.0f).setEase(Ease::Linear);
    s.world.step(2); // 0.2 s into the first hop of 0.5 s
    // Each hop is a parabola, 4h u(1 - u), with u the share of that hop. Here u = 0.2 / 0.5 = 0.4,
    // which gives 4 x 1.5 x 0.4 x 0.6 = 1.44.
    EXPECT_NEAR(s.t.position().y, 1.5f * 4 * 0.4f * 0.6f, 1e-4f);
    s.world.step(3); // landed after the first hop, halfway along
    expectVec(s.t.position(), {2, 0, 0});
    s.world.step(5);
    expectVec(s.t.position(), {4, 0, 0});
}

TEST(Tweens, shakeMovesTheScaleAndRepeatsWithTheSameSeed) {
    // Builds a new world for each call, so two runs differ in nothing but the seed. Nine of the
    // ten frames are recorded, which keeps every sample inside the shake.
    auto shakeAt = [](uint64_t seed) {
        World world(World::Config{0.1f, seed});
        Transform& t = world.createObject("Box").transform();
        world.system<Tweens>().shakeScale(t, 1.0f, Vec3(0.3f), 10, 90.0f, true);
        std::vector<Vec3> scales;
        for (int i = 0; i < 9; ++i) {
            world.step();
            scales.push_back(t.localScale());
        }
        return scales;
    };
    const std::vector<Vec3> first = shakeAt(3);
    float largest = 0.0f;
    for (Vec3 scale : first)
        largest = std::max(largest, glm::length(scale - Vec3(1)));
    // A shake that hardly moved could also repeat itself, so its size is checked apart from its
    // repeatability.
    EXPECT_GT(largest, 0.05f);
    // Exact comparison: the same seed has to give the same floats in every frame, not just similar
    // ones.
    EXPECT_EQ(first, shakeAt(3));
    EXPECT_NE(first, shakeAt(4));
}

TEST(Tweens, restartAndYoyoLoops) {
    Stage s;
    std::vector<float> seen;
    int completed = 0;
    // One loop is two frames. On the second frame the first loop is over and the setter already
    // gets the start of the next, so 1 is seen only at the very end: 0.5, 0, 0.5, 1.
    s.tweens.value(0, 1, 0.2f, [&](float v) { seen.push_back(v); })
        .setEase(Ease::Linear)
        .setLoops(2, Loop::Restart)
        .onComplete([&] { ++completed; });
    // Two frames more than the four the loops need; the size check below then shows that the
    // setter is not called after the end.
    s.world.step(6);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[0], 0.5f, 1e-4f);
    EXPECT_NEAR(seen[1], 0.0f, 1e-4f); // the new loop starts over
    EXPECT_NEAR(seen[2], 0.5f, 1e-4f);
    EXPECT_EQ(seen[3], 1.0f);
    EXPECT_EQ(completed, 1);

    Stage y;
    y.t.setLocalPosition({0, 0, 0});
    // Three loops of two frames: out on frames 1 and 2, back on 3 and 4, out again on 5 and 6.
    Tween yoyo = y.tweens.localMove(y.t, {1, 0, 0}, 0.2f).setEase(Ease::Linear).setLoops(3, Loop::Yoyo);
    y.world.step(3);
    EXPECT_NEAR(y.t.localPosition().x, 0.5f, 1e-4f); // on its way back
    y.world.step(1);
    EXPECT_NEAR(y.t.localPosition().x, 0.0f, 1e-4f);
    y.world.step(2);
    EXPECT_FALSE(yoyo.isActive());
    EXPECT_EQ(y.t.localPosition().x, 1.0f); // an odd count of yoyo loops ends at the target

    Stage e;
    Tween endless = e.tweens.scale(e.t, 2.0f, 0.2f).setLoops(-1, Loop::Yoyo);
    // At two frames a loop, 102 frames finish 51 loops and the last frame leaves the next one half
    // done.
    e.world.step(103);
    EXPECT_TRUE(endless.isActive());
    endless.complete(); // ends the loop it is in; this one (the 52nd) runs back to the start value
    EXPECT_FALSE(endless.isActive());
    expectVec(e.t.localScale(), {1, 1, 1});
}

TEST(Tweens, sequenceAppendsJoinsInsertsAndCallsBackOnTime) {
    Stage s;
    s.t.setLocalPosition({0, 0, 0});
    std::vector<std::string> journal;
    // Makes a callback that records its name with the world time in tenths of a second, which
    // equals the frame number here. The name is captured by value because the callback outlives
    // the argument; rounding absorbs the small error of summed frame times.
    auto note = [&](std::string what) {
        return [&journal, &s, what] {
            journal.push_back(what + "@" + std::to_string(int(std::lround(s.world.time().time * 10))));
        };
    };
    // Timeline before the last prepend: move 0 to 0.3, scale 0 to 0.2 beside it, pause until 0.4,
    // callback at 0.4, second move until 0.6. The prepended 0.1 s shifts all of it, including the
    // callback inserted at 0, which is why the journal has early@1 and done@7.
    Sequence seq = s.tweens.sequence()
                       .append(s.tweens.localMove(s.t, {1, 0, 0}, 0.3f).onComplete(note("moved")))
                       .join(s.tweens.scale(s.t, 2.0f, 0.2f).onComplete(note("scaled")))
                       .appendInterval(0.1f)
                       .appendCallback(note("pause over"))
                       .append(s.tweens.localMove(s.t, {1, 1, 0}, 0.2f))
                       .insertCallback(0.0f, note("early"))
                       .prependInterval(0.1f)
                       .onComplete(note("done"));
    EXPECT_NEAR(seq.duration(), 0.7f, 1e-6f);
    // The first frame is used up by the prepended interval, so the box has not left its start.
    s.world.step();
    expectVec(s.t.localPosition(), {0, 0, 0});
    s.world.step(3);
    expectVec(s.t.localPosition(), {1, 0, 0});
    expectVec(s.t.localScale(), {2, 2, 2});
    s.world.step(3);
    expectVec(s.t.localPosition(), {1, 1, 0});
    EXPECT_FALSE(seq.isActive());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"early@1", "scaled@3", "moved@4", "pause over@5", "done@7"}));
}

TEST(Tweens, sequenceRestartLoopsReplayItsTweensFromTheirStart) {
    Stage s;
    s.t.setLocalPosition({0, 0, 0});
    int calls = 0;
    Sequence seq = s.tweens.sequence()
                       .append(s.tweens.localMove(s.t, {1, 0, 0}, 0.2f).setEase(Ease::Linear))
                       .appendCallback([&] { ++calls; })
                       .setLoops(2, Loop::Restart);
    // Frame 3 is halfway through the second pass. A replay from the start gives x = 0.5; a tween
    // that read its start again at x = 1 would stay at 1. The callback sits at the end of each
    // pass and has fired once so far.
    s.world.step(3);
    EXPECT_NEAR(s.t.localPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(calls, 1);
    s.world.step(1);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(seq.isActive());
    EXPECT_EQ(s.t.localPosition().x, 1.0f);
}

TEST(Tweens, yoyoSequenceRunsItsTweensBackInTurnAndNestedSequencesFollow) {
    Stage s;
    s.t.setLocalPosition({0, 0, 0});
    // The moves are all created up front while the box is at the origin. Each one reads its start
    // when its turn comes, so the next sets out from where the last one ended.
    auto linearMove = [&](Vec3 to) { return s.tweens.localMove(s.t, to, 0.2f).setEase(Ease::Linear); };
    Sequence inner = s.tweens.sequence().append(linearMove({1, 0, 0})).append(linearMove({1, 1, 0}));
    // The inner sequence lasts 0.4 s and the extra move 0.2 s, so one pass is six frames. The yoyo
    // pass mirrors it: frame 7 equals frame 5, and frame 12 is back at the origin.
    Sequence outer = s.tweens.sequence().append(inner).append(linearMove({1, 1, 1})).setLoops(2, Loop::Yoyo);
    const std::vector<Vec3> expected = {{0.5f, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}, {1, 1, 0},
                                        {1, 1, 0.5f}, {1, 1, 1}, {1, 1, 0.5f}, {1, 1, 0},
                                        {1, 0.5f, 0}, {1, 0, 0}, {0.5f, 0, 0}, {0, 0, 0}};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        SCOPED_TRACE(frame);
        s.world.step();
        expectVec(s.t.localPosition(), expected[frame]);
    }
    EXPECT_FALSE(outer.isActive());
    EXPECT_FALSE(inner.isActive());
}

TEST(Tweens, realtimeTweensRunAtTimeScaleZeroWhileScaledOnesFreeze) {
    Stage s;
    s.world.time().timeScale = 0.0f;
    Tween scaled = s.tweens.value(0, 1, 0.3f, [&](float v) { s.value = v; });
    Tween real = s.tweens.fade(s.swatch, 0.0f, 0.3f).setRealtime();
    // Three frames are 0.3 s of unscaled time, enough to end the fade, while the scaled tween gets
    // a delta of zero and makes no progress.
    s.world.step(3);
    EXPECT_FALSE(real.isActive());
    EXPECT_EQ(s.swatch.value.a, 0.0f);
    EXPECT_TRUE(scaled.isActive());
    EXPECT_EQ(s.value, 0.0f);
    s.world.time().timeScale = 1.0f;
    // The scaled tween needs its full 0.3 s from here, since no frozen frame counted towards it.
    s.world.step(3);
    EXPECT_EQ(s.value, 1.0f);
}

TEST(Tweens, aTweenDiesSilentlyWithItsTarget) {
    Stage s;
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    // Ties tweens to objects in four ways: by target transform, by target component, by a link on
    // a tween without a target, and by a link on a sequence. Destroying the shelf has to end all
    // four.
    auto& tinted = s.parent.addComponent<Tinted>();
    Tween move = s.tweens.move(s.t, {0, 5, 0}, 1.0f).onComplete(count);
    Tween tint = s.tweens.color(tinted, Color::black(), 1.0f).onComplete(count);
    Tween linked = s.tweens.value(0, 1, 1.0f, [&](float) { ++callbacks; }).setLink(tinted);
    Sequence seq = s.tweens.sequence().append(s.tweens.scale(s.t, 3.0f, 1.0f)).setLink(s.t).onComplete(count);
    s.world.step(2);
    // The setter of the linked tween counts as a callback too, so the two live frames have already
    // raised the number.
    callbacks = 0;
    s.world.destroy(s.parent); // the box is its child and goes with it
    s.world.step();
    // Reset again after the step in which the destruction takes effect; silence is required from
    // here on.
    callbacks = 0;
    // Two seconds, longer than the 1 s the tweens would have lasted, so a completion that survived
    // would show up.
    s.world.step(20);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(move.isActive());
    EXPECT_FALSE(tint.isActive());
    EXPECT_FALSE(linked.isActive());
    EXPECT_FALSE(seq.isActive());
    EXPECT_EQ(s.tweens.activeCount(), 0u);
}

TEST(Tweens, killStopsWhereItIsOrCompletesToTheEnd) {
    Stage s;
    s.t.setLocalPosition({0, 0, 0});
    int completed = 0;
    Tween stopped = s.tweens.localMove(s.t, {1, 0, 0}, 1.0f).onComplete([&] { ++completed; });
    s.world.step(5);
    // Halfway in time, not in distance: the default OutQuad ease has x at 0.5 x 1.5 = 0.75 here.
    // Taking a snapshot keeps the check below independent of the ease.
    const Vec3 halfway = s.t.localPosition();
    stopped.kill();
    s.world.step(10);
    EXPECT_EQ(s.t.localPosition(), halfway);
    EXPECT_EQ(completed, 0);
    stopped.kill(true); // already dead: nothing happens
    EXPECT_EQ(completed, 0);

    Tween finished = s.tweens.localMove(s.t, {3, 0, 0}, 1.0f).onComplete([&] { ++completed; });
    s.world.step(2);
    // Unlike a plain kill, this writes the target value and runs onComplete before the tween goes.
    finished.kill(true);
    EXPECT_EQ(s.t.localPosition().x, 3.0f);
    EXPECT_EQ(completed, 1);

    s.tweens.scale(s.t, 2.0f, 1.0f);
    s.tweens.localRotate(s.t, Vec3{0, 90, 0}, 1.0f);
    Tween other = s.tweens.value(0, 1, 1.0f, [](float) {});
    EXPECT_TRUE(s.tweens.isTweening(s.t));
    // The count is of tweens ended by this call: the scale and the rotation. The value tween
    // belongs to no object and has to survive.
    EXPECT_EQ(s.tweens.kill(s.box, true), 2); // by game object: the tweens of its transform
    expectVec(s.t.localScale(), {2, 2, 2});
    EXPECT_FALSE(s.tweens.isTweening(s.t));
    EXPECT_TRUE(other.isActive());
}

TEST(Tweens, callbacksMayStartAndKillTweensAndOldHandlesStayDead) {
    Stage s;
    s.t.setLocalPosition({0, 0, 0});
    Tween second;
    Tween victim = s.tweens.value(0, 1, 5.0f, [](float) {});
    bool selfActiveInCallback = true;
    // The handle is stored before onComplete is attached because the callback reads it through the
    // captured variable.
    Tween first = s.tweens.localMove(s.t, {1, 0, 0}, 0.2f);
    first.onComplete([&] {
        selfActiveInCallback = first.isActive();
        victim.kill();
        // Runs while the system is in the middle of its update, so adding and killing tweens there
        // must not upset the pass. The new tween still takes two full frames, ending on frame 4.
        second = s.tweens.localMove(s.t, {1, 2, 0}, 0.2f);
    });
    s.world.step(2);
    EXPECT_FALSE(selfActiveInCallback);
    EXPECT_FALSE(victim.isActive());
    EXPECT_TRUE(second.isActive());
    s.world.step(2);
    expectVec(s.t.localPosition(), {1, 2, 0});
    EXPECT_FALSE(second.isActive());

    // A later tween may take over the slot of a finished one; the old handle must not reach it.
    Tween later = s.tweens.scale(s.t, 4.0f, 1.0f);
    first.kill();
    second.kill();
    victim.kill(true);
    EXPECT_TRUE(later.isActive());
    Tween none;
    none.kill();
    EXPECT_FALSE(none.isActive());
}

TEST(Tweens, delayPausesAndStartValuesReadWhenTheDelayIsOver) {
    Stage s;
    s.t.setLocalPosition({0, 0, 0});
    int updates = 0;
    // The delay ends on frame 3, which counts as an update with no progress, and frame 4 is half
    // of the 0.2 s. From the changed start x = 1 that is 1.5; a start read at creation would give
    // 1.
    Tween t = s.tweens.localMove(s.t, {2, 0, 0}, 0.2f).setDelay(0.3f).setEase(Ease::Linear).onUpdate([&] {
        ++updates;
    });
    s.world.step(2);
    EXPECT_EQ(updates, 0);
    s.t.setLocalPosition({1, 0, 0}); // moved by someone else before the tween starts
    s.world.step(2);
    EXPECT_NEAR(s.t.localPosition().x, 1.5f, 1e-4f);
    EXPECT_EQ(updates, 2); // from the frame the delay ran out
    t.pause();
    EXPECT_FALSE(t.isPlaying());
    // Five frames would have finished the tween if the pause did not hold its time. After play a
    // single frame is left to run.
    s.world.step(5);
    EXPECT_NEAR(s.t.localPosition().x, 1.5f, 1e-4f);
    EXPECT_EQ(updates, 2);
    t.play();
    s.world.step();
    EXPECT_EQ(s.t.localPosition().x, 2.0f);
    EXPECT_FALSE(t.isActive());
}

TEST(Tweens, aTweenCanJoinOnlyOneSequenceBeforeItStarts) {
    Stage s;
    Tween started = s.tweens.scale(s.t, 2.0f, 1.0f);
    s.world.step();
    Tween fresh = s.tweens.scale(s.t, 3.0f, 0.2f);
    // The started tween is refused and the fresh one accepted, so the duration below is 0.2 and
    // not 1.
    Sequence a = s.tweens.sequence().append(started).append(fresh);
    EXPECT_TRUE(logged("before it has started"));
    // The next refusal logs the same text, so the first one has to go for that check to mean
    // anything.
    Log::clear();
    Sequence b = s.tweens.sequence().append(fresh);
    EXPECT_TRUE(logged("before it has started"));
    EXPECT_NEAR(a.duration(), 0.2f, 1e-6f);
    EXPECT_EQ(b.duration(), 0.0f);
    Sequence outer = s.tweens.sequence().append(a);
    // The outer sequence already holds this one; taking it in would close a ring, so it is refused
    // and logged.
    a.append(outer);
    EXPECT_TRUE(logged("cannot contain itself"));
    Log::clear();
}

} // namespace

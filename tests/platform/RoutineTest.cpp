/*
 * Checks when coroutines started on a component resume, and what ends them early. Waiter's
 * routines write to its journal as they pass each wait, so the order of entries shows the order of
 * resumption. Tests start a routine, step the world by 0.1 s at a time and compare the journal or
 * ask world.routines() what is still running.
 */
#include "platform/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Waiter : public Component {
public:
    std::vector<std::string> journal;
    bool flag = false;
    FIELDS(Waiter, flag)

    Routine scaled(float seconds) {
        co_await wait(seconds);
        journal.push_back("scaled");
    }
    Routine realtime(float seconds) {
        co_await waitRealtime(seconds);
        journal.push_back("realtime");
    }
    // Runs through the frame-based waits in one pass, with a journal entry after each so that a
    // stall shows where it happened.
    Routine frames() {
        journal.push_back("f0");
        co_await nextFrame();
        journal.push_back("f1");
        co_await endOfFrame();
        journal.push_back("eof");
        // The condition reads the component through this, so the routine must not be resumed after
        // the component is gone.
        co_await until([this] { return flag; });
        journal.push_back("flag");
        co_await inner();
        journal.push_back("after inner");
    }
    Routine inner() {
        co_await nextFrame();
        journal.push_back("inner");
    }
};

World::Config fixed() {
    return World::Config{0.1f, 1};
}

TEST(Routines, scaledWaitsFreezeAtTimeScaleZeroWhileRealtimeWaitsGoOn) {
    World world(fixed());
    auto& w = world.createObject("W").addComponent<Waiter>();
    world.step();
    world.time().timeScale = 0.0f;
    w.startRoutine(w.scaled(0.25f));
    w.startRoutine(w.realtime(0.25f));
    // Five steps are 0.5 s of real time, past the 0.25 s wait, but no scaled time passes.
    world.step(5);
    EXPECT_EQ(w.journal, (std::vector<std::string>{"realtime"}));
    world.time().timeScale = 1.0f;
    // Three steps give 0.3 s of scaled time, enough for the full 0.25 s.
    world.step(3);
    EXPECT_EQ(w.journal, (std::vector<std::string>{"realtime", "scaled"}));
}

TEST(Routines, framesEndOfFrameConditionsAndNestedRoutines) {
    World world(fixed());
    auto& w = world.createObject("W").addComponent<Waiter>();
    w.startRoutine(w.frames());
    // The body runs up to its first wait inside startRoutine(), before any step.
    EXPECT_EQ(w.journal, (std::vector<std::string>{"f0"}));
    world.step(); // resumes only on a later frame
    world.step();
    EXPECT_EQ(w.journal, (std::vector<std::string>{"f0", "f1", "eof"}));
    world.step(3);
    EXPECT_EQ(w.journal.size(), 3u);
    w.flag = true;
    world.step();
    world.step();
    world.step();
    EXPECT_EQ(w.journal, (std::vector<std::string>{"f0", "f1", "eof", "flag", "inner", "after inner"}));
}

TEST(Routines, deactivationStopsRoutinesAndTheyNeverResumeOnADestroyedComponent) {
    World world(fixed());
    GameObject& o = world.createObject("W");
    auto& w = o.addComponent<Waiter>();
    RoutineHandle h = w.startRoutine(w.scaled(0.15f));
    EXPECT_TRUE(world.routines().isRunning(h));
    o.setActive(false);
    EXPECT_FALSE(world.routines().isRunning(h));
    o.setActive(true);
    // Reactivating does not revive the stopped routine: 0.5 s is well past its 0.15 s and nothing
    // is written.
    world.step(5);
    EXPECT_TRUE(w.journal.empty());

    w.startRoutine(w.scaled(0.15f));
    world.destroy(o);
    // w is destroyed along with its object, so the check asks the world for its count instead.
    world.step(5);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST(Routines, stopByHandleLeavesOthersRunning) {
    World world(fixed());
    auto& w = world.createObject("W").addComponent<Waiter>();
    RoutineHandle a = w.startRoutine(w.scaled(0.15f));
    w.startRoutine(w.realtime(0.15f));
    w.stopRoutine(a);
    world.step(4);
    EXPECT_EQ(w.journal, (std::vector<std::string>{"realtime"}));
}

} // namespace

#include "GameTestWorld.h"

#include "core/DayLedger.h"
#include "core/Notification.h"
#include "core/SavedKeys.h"
#include "core/ShowNotification.h"
#include "daycycle/ShowDate.h"
#include "daycycle/TimeManager.h"
#include "platform/Registered.h"
#include "platform/TempDir.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "stock/StoreAccess.h"

#include <gtest/gtest.h>

namespace {

// Nothing to use: the sign and the doors are only asked to close here.
template <class Base> class Inert : public Base {
public:
    // The sign and the doors share these interaction methods, so one template stubs them for
    // either base and the fakes add only what differs.
    void SetPromptText(std::string) override {}
    std::string PromptText() const override { return {}; }
    void Interact(Interactor&) override {}
    void SetFocus(Interactor&) override {}
    void RemoveFocus(Interactor&) override {}
};

// Counts the calls instead of keeping an open or closed state, so a test can tell one closing from
// a repeated one.
class FakeSign : public Inert<StoreSign> {
public:
    int closed = 0;
    bool showsOpenFace() const override { return false; }
    void CloseStore() override { ++closed; }
    FIELDS(FakeSign, closed)
};

class FakeDoors : public Inert<StoreDoors> {
public:
    int closed = 0;
    void CloseDoor() override { ++closed; }
    FIELDS(FakeDoors, closed)
};

struct Clock : GameTestWorld {
    TimeManager* clock = nullptr;
    Label *timeText = nullptr, *dayText = nullptr;
    GameObject *button = nullptr, *fade = nullptr, *card = nullptr, *change = nullptr;
    Transform *walker = nullptr, *walkerStart = nullptr;
    FakeSign* sign = nullptr;
    FakeDoors* doors = nullptr;

    // `minuteSeconds` shortens the day so the tests that are not about its length run fast.
    explicit Clock(float minuteSeconds = 1.0f, const std::filesystem::path* dataDir = nullptr) {
        if (dataDir) world.system<Prefs>().open(*dataDir);
        player();
        sign = &object("Sign").addComponent<FakeSign>();
        doors = &object("Doors").addComponent<FakeDoors>();
        world.system<Registered<StoreSign>>().object = *sign;
        world.system<Registered<StoreDoors>>().object = *doors;
        GameObject& hud = object("Hud");
        timeText = &object("Time", &hud.transform()).addComponent<Label>();
        dayText = &object("Day", &hud.transform()).addComponent<Label>();
        button = &object("DayEnd", &hud.transform());
        fade = &object("Fade", &hud.transform());
        card = &object("CardTerminal", &hud.transform());
        change = &object("GiveChange", &hud.transform());
        for (GameObject* o : {button, fade})
            o->setActive(false);
        walker = &object("Walker", nullptr, {3, 0, 3}).transform();
        walkerStart = &object("WalkerStart", nullptr, {0, 0, -7}).transform();
        walkerStart->setRotation(math::fromEuler({0, 90, 0}));

        GameObject& clockObject = object("TimeManager");
        clockObject.setActive(false); // the scene sets its fields before it first runs
        clock = &clockObject.addComponent<TimeManager>();
        clock->timeText = *timeText;
        clock->dayText = *dayText;
        clock->dayEndButton = *button;
        clock->fadeImage = *fade;
        clock->cardTerminal = *card;
        clock->giveChangePanel = *change;
        clock->fpsPlayer = *walker;
        clock->fpsPlayerPos = *walkerStart;
        clock->realSecondsPerInGameMinute = minuteSeconds;
    }

    void begin() {
        // Activation alone does not load the saved day; the step after it gives the clock its
        // first frame, where the index is read.
        clock->gameObject().setActive(true);
        step();
    }
    // Runs to just past the closing hour.
    void runTheDay() { run(float(clock->totalInGameMinutes) * clock->realSecondsPerInGameMinute + 0.05f); }
    void pressAndWaitForTheNextDay() {
        clock->EndDay();
        run(2.0f * TimeManager::kTransitionStepSeconds + 0.05f);
    }
    // Taking the events also empties the queue, so each call returns only what was sent since the
    // last one. Some tests call it just to discard earlier events.
    std::vector<std::string> eventNames() {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : world.system<Analytics>().takeEvents())
            names.push_back(e.name);
        return names;
    }
};

TEST(TimeManager, theClockTextForTimesOfTheDay) {
    struct Case {
        int startHour;
        float minutes;
        const char* text;
    };
    // Minutes count from the start hour and fractions are dropped: 10:00 plus 119.5 gives 11:59
    // AM, and 8:00 plus 245 gives 12:05 PM. Hour 0 and hour 12 both print as 12.
    const Case cases[] = {
        {10, 0.0f, "10:00 AM"},   {10, 59.99f, "10:59 AM"}, {10, 119.5f, "11:59 AM"},
        {10, 120.0f, "12:00 PM"}, {10, 180.0f, "01:00 PM"}, {10, 719.9f, "09:59 PM"},
        {0, 0.0f, "12:00 AM"},    {8, 245.0f, "12:05 PM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeManager::timeOfDayText(c.startHour, c.minutes), c.text)
            << c.startHour << " " << c.minutes;
}

TEST(TimeManager, aDefaultDayLastsTwelveScaledMinutesAndThenShowsTheClosingHourInLowerCase) {
    Clock c;
    c.begin();
    EXPECT_EQ(c.clock->totalInGameMinutes, 720);
    EXPECT_EQ(c.timeText->text, "10:00 AM");
    EXPECT_EQ(c.dayText->text, "Monday");
    c.run(120.0f);
    EXPECT_EQ(c.timeText->text, "12:00 PM");
    // 120 + 599.9 = 719.9 seconds at one second per minute, just short of the 720 that end the
    // day. The next 0.2 seconds cross that limit.
    c.run(599.9f);
    EXPECT_EQ(c.timeText->text, "09:59 PM");
    EXPECT_FALSE(TimeManager::dayEnd);
    EXPECT_FALSE(c.button->activeSelf());

    c.run(0.2f);
    EXPECT_TRUE(TimeManager::dayEnd);
    EXPECT_EQ(c.timeText->text, "10:00 pm");
    EXPECT_EQ(c.dayText->text, "Monday"); // still the day that ended
    EXPECT_TRUE(c.button->activeSelf());
    EXPECT_EQ(c.sign->closed, 1);
    EXPECT_EQ(c.instruction(), TimeManager::kDayOverInstruction);
    c.run(60.0f); // the clock stands at the closing hour
    EXPECT_EQ(c.timeText->text, "10:00 pm");
    // The elapsed time is already back at zero while the label keeps the closing hour, so the text
    // cannot be derived from currentTime at this point.
    EXPECT_FLOAT_EQ(c.clock->currentTime, 0.0f);
}

TEST(TimeManager, theEndOfAMondayAndThePressOfTheButtonNameTheDays) {
    Clock c;
    c.begin();
    // Drops whatever starting the clock sent, so the next check sees only the day's end.
    c.eventNames();
    c.runTheDay();
    EXPECT_EQ(c.eventNames(), (std::vector<std::string>{"Day_End_Monday"}));
    c.pressAndWaitForTheNextDay();
    EXPECT_EQ(c.eventNames(), (std::vector<std::string>{"Next_Day_StartedTuesday"}));
    EXPECT_EQ(c.dayText->text, "Tuesday");
    EXPECT_EQ(c.timeText->text, "10:00 AM");
}

TEST(TimeManager, theWeekWrapsAfterItsLastDay) {
    struct Case {
        int numberOfDays;
        int savedIndex;
        const char* next;
    };
    // Index 4 is Friday: a seven-day week goes on to Saturday, a five-day week wraps to Monday. A
    // length of 0 acts like a one-day week, and 99 still wraps after the seventh name.
    const Case cases[] = {{7, 6, "Monday"}, {7, 4, "Saturday"}, {5, 4, "Monday"},
                          {0, 0, "Monday"}, {1, 0, "Monday"},   {99, 6, "Monday"}};
    for (const Case& k : cases) {
        Clock c(0.01f);
        c.world.system<Prefs>().setInt(SavedKeys::CurrentDayIndex, k.savedIndex);
        c.clock->numberOfDays = k.numberOfDays;
        c.begin();
        c.runTheDay();
        c.pressAndWaitForTheNextDay();
        EXPECT_EQ(c.dayText->text, k.next) << k.numberOfDays << " days, from " << k.savedIndex;
    }
}

TEST(TimeManager, aFiveDayWeekRunsMondayToFriday) {
    Clock c(0.001f);
    c.clock->numberOfDays = 5;
    c.begin();
    std::vector<std::string> seen;
    // Six passes over five days, so the last entry shows the wrap.
    for (int day = 0; day < 6; ++day) {
        seen.push_back(c.dayText->text);
        c.runTheDay();
        c.pressAndWaitForTheNextDay();
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Monday"}));
}

TEST(TimeManager, theTransitionCoversTheScreenResetsTheStoreAndPutsThePlayerBack) {
    Clock c(0.01f);
    int raised = 0;
    // The event is static and outlives this test, while the handler refers to a local counter; it
    // therefore has to be unsubscribed before the test returns.
    EventToken token = TimeManager::startNextDay.subscribe([&] { ++raised; });
    c.begin();
    c.runTheDay();
    c.clock->EndDay();
    c.clock->EndDay(); // a second press changes nothing
    // The first frame only covers the screen, hides the button and closes the doors. The payment
    // panels and the store reset wait for the first transition step.
    c.step();
    EXPECT_TRUE(c.fade->activeSelf());
    EXPECT_FALSE(c.button->activeSelf());
    EXPECT_EQ(c.doors->closed, 1);
    EXPECT_TRUE(c.card->activeSelf());
    EXPECT_EQ(raised, 0);

    // Everything the player should not see change happens under the cover: the panels close, the
    // event is raised once and the walker returns to its start.
    c.run(TimeManager::kTransitionStepSeconds);
    EXPECT_FALSE(c.card->activeSelf());
    EXPECT_FALSE(c.change->activeSelf());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(c.walker->position(), c.walkerStart->position());
    EXPECT_NEAR(c.walker->eulerAngles().y, 90.0f, 0.01f);
    EXPECT_TRUE(TimeManager::dayEnd); // still covered
    EXPECT_TRUE(c.fade->activeSelf());

    c.run(TimeManager::kTransitionStepSeconds);
    EXPECT_FALSE(c.fade->activeSelf());
    EXPECT_FALSE(TimeManager::dayEnd);
    EXPECT_EQ(c.sign->closed, 1); // the store stays closed until the player opens it
    EXPECT_EQ(raised, 1);
    TimeManager::startNextDay.unsubscribe(token);
    c.eventNames();
    c.clock->EndDay(); // pressed again during the new day: ignored
    EXPECT_TRUE(c.eventNames().empty());
}

TEST(TimeManager, aPauseHoldsTheClockAndKeepsTheTimeScaleAtZero) {
    Clock c;
    c.begin();
    c.run(30.0f);
    const float before = c.clock->currentTime;
    GamePlayBtnsShared::isPaused = true;
    c.world.time().timeScale = 0.0f;
    // A clock that ignored the pause would go from 30 to 630 minutes, still below 720, so the
    // error would show in currentTime and not be hidden by the day's end.
    c.run(600.0f);
    EXPECT_FLOAT_EQ(c.world.time().timeScale, 0.0f);
    EXPECT_FLOAT_EQ(c.clock->currentTime, before);
    // Only the flag is cleared here; the time scale has to return to 1 without the test setting
    // it.
    GamePlayBtnsShared::isPaused = false;
    c.run(10.0f);
    EXPECT_FLOAT_EQ(c.world.time().timeScale, 1.0f);
    EXPECT_NEAR(c.clock->currentTime, before + 10.0f, 0.1f);
}

TEST(TimeManager, reloadingInTheMiddleOfADayRestartsThatDayAtTheOpeningHour) {
    TempDir dir;
    {
        Clock c(1.0f, &dir.path());
        c.world.system<Prefs>().setInt(SavedKeys::CurrentDayIndex, 3);
        c.begin();
        c.run(300.0f);
        // 300 minutes after 10:00 is 3 PM. That time must not survive the reload, while day index
        // 3, Thursday, must.
        EXPECT_EQ(c.timeText->text, "03:00 PM");
        c.clock->gameObject().setActive(false); // the scene unloads
    }
    Clock c(1.0f, &dir.path());
    c.begin();
    EXPECT_EQ(c.dayText->text, "Thursday");
    EXPECT_EQ(c.timeText->text, "10:00 AM");
}

TEST(TimeManager, aKillRightAfterTheDayEndButtonKeepsTheNewDayAndItsFreshFigures) {
    TempDir dir;
    {
        Clock c(0.01f, &dir.path());
        c.begin();
        DayLedger::recordSale(3, Money::fromWholeDollars(45));
        c.runTheDay();
        c.clock->EndDay();
        c.step(); // the frame commits; the process is killed before the next
    }
    GameTestWorld t;
    Prefs& prefs = t.world.system<Prefs>();
    prefs.open(dir.path());
    EXPECT_EQ(prefs.getInt(SavedKeys::CurrentDayIndex, -1), 1);
    const DayLedger::Figures day = DayLedger::today();
    EXPECT_EQ(day.dayIndex, 1);
    EXPECT_EQ(day.customersServed, 0);
}

TEST(TimeManager, leavingAtTheDayEndScreenResumesOnTheNewDayWithFreshFigures) {
    TempDir dir;
    {
        Clock c(0.01f, &dir.path());
        c.begin();
        DayLedger::recordSale(3, Money::fromWholeDollars(45));
        c.runTheDay();
        c.step(); // killed at the day-end screen
    }
    Clock c(0.01f, &dir.path());
    c.begin();
    EXPECT_EQ(c.dayText->text, "Tuesday");
    EXPECT_EQ(DayLedger::today().customersServed, 0);
}

TEST(TimeManager, theDayIndexIsSavedOnDeactivationPauseAndQuitButNeverBeforeItWasRead) {
    enum class Leave { Deactivate, Pause, Quit };
    for (Leave leave : {Leave::Deactivate, Leave::Pause, Leave::Quit}) {
        Clock c(0.01f);
        Prefs& prefs = c.world.system<Prefs>();
        prefs.setInt(SavedKeys::CurrentDayIndex, 4);
        // A clock that never ran must not write its default over the saved day.
        c.clock->gameObject().setActive(true);
        c.clock->gameObject().setActive(false);
        c.world.applicationPause(true);
        c.world.applicationPause(false);
        ASSERT_EQ(prefs.getInt(SavedKeys::CurrentDayIndex), 4);

        c.begin();
        c.clock->currentDayIndex = 2; // what a running clock holds is what it saves
        // Puts the old value back after the clock has read it, so finding 2 below proves that this
        // way of leaving did the saving.
        prefs.setInt(SavedKeys::CurrentDayIndex, 4);
        switch (leave) {
        case Leave::Deactivate:
            c.clock->gameObject().setActive(false);
            break;
        case Leave::Pause:
            c.world.applicationPause(true);
            break;
        case Leave::Quit:
            c.world.applicationQuit();
            break;
        }
        EXPECT_EQ(prefs.getInt(SavedKeys::CurrentDayIndex), 2) << int(leave);
    }
}

TEST(TimeManager, aSavedIndexThatIsNoDayIsLoggedAndTheWeekStartsOnMonday) {
    // Valid indices run from 0 to 6, so these are one below, one above and one far beyond the
    // range.
    for (int32_t saved : {-1, 7, 1000}) {
        Clock c(0.01f);
        c.world.system<Prefs>().setInt(SavedKeys::CurrentDayIndex, saved);
        c.begin();
        EXPECT_EQ(c.dayText->text, "Monday") << saved;
        EXPECT_TRUE(Log::contains("TimeManager: saved day index " + std::to_string(saved) +
                                  " is not a day; starting at Monday"));
    }
}

TEST(TimeManager, theLastHourIsAnnouncedOnceADay) {
    Clock c(0.01f);
    GameObject& panel = c.object("Notice");
    panel.addComponent<RectTransform>();
    panel.addComponent<Image>();
    Label& text = c.object("Text", &panel.transform()).addComponent<Label>();
    c.object("Icon", &panel.transform()).addComponent<Image>();
    panel.addComponent<ShowNotification>();
    c.begin();
    // 655 minutes at 0.01 seconds each, five short of the last hour, which begins at 720 - 60 =
    // 660. The next 0.1 seconds add ten minutes and cross it.
    c.run(655.0f * 0.01f);
    EXPECT_FALSE(panel.activeSelf());
    c.run(0.1f);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(text.text, TimeManager::kLastHourNotice);
    // Hidden by hand, so a second announcement within the same hour would bring it back and be
    // noticed.
    panel.setActive(false);
    c.run(0.3f); // the rest of the hour stays quiet
    EXPECT_FALSE(panel.activeSelf());
    c.runTheDay();
    c.pressAndWaitForTheNextDay();
    // The new day is already about five minutes old after the wait, so this reaches roughly 605,
    // before the notice. The 0.8 seconds that follow lead to about 685, past 660 but before
    // closing.
    c.run(600.0f * 0.01f);
    EXPECT_FALSE(panel.activeSelf());
    c.run(0.8f);
    EXPECT_TRUE(panel.activeSelf()); // and again the next day
}

TEST(ShowDate, showsTheSavedDayAndTimeOnce) {
    struct Case {
        bool hasIndex;
        int32_t index;
        float savedTime;
        const char* day;
        const char* time;
    };
    // 150.5 minutes after 10:00 gives 12:30 PM. In the last row the saved time is 0.005 minutes
    // short of 720, so the first frame moves index 6 on to Monday at the opening hour.
    const Case cases[] = {{false, 0, 0.0f, "Monday", "10:00 AM"},
                          {true, 2, 0.0f, "Wednesday", "10:00 AM"},
                          {true, 2, 150.5f, "Wednesday", "12:30 PM"},
                          {true, 6, 719.995f, "Monday", "10:00 AM"}}; // one frame ends that day
    for (const Case& k : cases) {
        GameTestWorld t;
        Prefs& prefs = t.world.system<Prefs>();
        if (k.hasIndex) prefs.setInt(SavedKeys::CurrentDayIndex, k.index);
        // Rows with a time of zero leave the key unwritten, which covers a day with no saved time.
        if (k.savedTime > 0.0f) prefs.setFloat(SavedKeys::CurrentTime, k.savedTime);
        ShowDate& date = t.object("Date").addComponent<ShowDate>();
        date.dayText = t.object("Day").addComponent<Label>();
        date.timeText = t.object("Time").addComponent<Label>();
        t.step();
        EXPECT_EQ(date.dayText->text, k.day) << k.index << " " << k.savedTime;
        EXPECT_EQ(date.timeText->text, k.time) << k.index << " " << k.savedTime;
        t.run(120.0f);
        EXPECT_EQ(date.timeText->text, k.time); // never updated again
    }
}

} // namespace

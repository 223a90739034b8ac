// The small guidance pieces of the scenes: the controls tutorial, the one-time tutorial panels,
// the information trigger, the minimap's indoor switch, the changing screen and the typed book.
#include "GameTestWorld.h"

#include "core/Instruction.h"
#include "core/SavedKeys.h"
#include "platform/Registered.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Canvas.h"
#include "stock/StoreAccess.h"
#include "story/BookReadingScript.h"
#include "story/DisableMap.h"
#include "story/LCDScreen.h"
#include "story/ShowInfo.h"
#include "story/ShowTutorial.h"
#include "story/tutorial.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Six buttons and five texts; the first four are taught one at a time.
struct ControlsTutorial {
    GameTestWorld t;
    GameObject& orig = t.object("OrigControls");
    GameObject& tut = t.object("TutControls");
    std::vector<GameObject*> buttons, texts;
    tutorial* tutor = nullptr;

    ControlsTutorial() {
        GameObject& holder = t.object("Tutorial");
        holder.setActive(false);
        tutor = &holder.addComponent<tutorial>();
        for (int i = 0; i < 6; ++i) {
            buttons.push_back(&t.object("Button" + std::to_string(i), &tut.transform()));
            buttons.back()->addComponent<PressEvent>();
            tutor->buttons.push_back(*buttons.back());
        }
        for (int i = 0; i < 5; ++i) {
            texts.push_back(&t.object("Text" + std::to_string(i)));
            texts.back()->setActive(false);
            tutor->texts.push_back(*texts.back());
        }
        tutor->origControls = orig;
        tutor->tutControls = tut;
        holder.setActive(true);
        t.step();
    }
    std::string shown(const std::vector<GameObject*>& list) const {
        std::string s;
        for (GameObject* o : list)
            s += o->activeSelf() ? '1' : '0';
        return s;
    }
    void press(int i) {
        if (PressEvent* e = buttons[size_t(i)]->getComponent<PressEvent>()) e->onPress.invoke();
    }
};

TEST(ControlsTutorial, teachesFourButtonsOneAtATimeThenShowsTheRest) {
    ControlsTutorial f;
    for (int i = 0; i < 6; ++i)
        f.buttons[size_t(i)]->getComponent<PressEvent>()->onPress.addListener(
            [&f, i] { f.tutor->buttonPressed(i); });
    EXPECT_FALSE(f.orig.activeSelf());
    EXPECT_TRUE(f.tut.activeSelf());
    EXPECT_EQ(f.shown(f.buttons), "100000");
    EXPECT_EQ(f.shown(f.texts), "10000");
    const char* buttonsAfter[] = {"110000", "111000", "111100", "111111"};
    const char* textsAfter[] = {"01000", "00100", "00010", "00001"};
    for (int step = 0; step < 4; ++step) {
        f.press(step);
        f.t.run(1.4f);
        EXPECT_EQ(f.tutor->count, step) << "a step waits 1.5 s after its press";
        f.t.run(0.2f);
        EXPECT_EQ(f.shown(f.buttons), buttonsAfter[step]) << "after press " << step;
        EXPECT_EQ(f.shown(f.texts), textsAfter[step]) << "after press " << step;
    }
    EXPECT_EQ(f.tutor->count, 4);
    f.t.run(5.0f);
    EXPECT_EQ(f.tutor->count, 4) << "finished, it does nothing more";
}

TEST(ControlsTutorial, aButtonTeachesOnceAndTheTutorialWaitsWhileTheGameIsPaused) {
    ControlsTutorial f;
    f.buttons[0]->getComponent<PressEvent>()->onPress.addListener([&f] { f.tutor->buttonPressed(0); });
    f.press(0);
    f.t.step(); // the press event leaves at the frame's end
    EXPECT_EQ(f.buttons[0]->getComponent<PressEvent>(), nullptr);
    f.t.run(1.6f);
    ASSERT_EQ(f.tutor->count, 1);
    f.press(0); // the first button is still on screen, but no longer reports
    f.t.run(3.0f);
    EXPECT_EQ(f.tutor->count, 1) << "the second button was never pressed";

    f.tutor->buttonPressed(1);
    f.t.world.time().timeScale = 0.0f;
    f.t.run(5.0f);
    EXPECT_EQ(f.tutor->count, 1) << "scaled time stands still";
    f.t.world.time().timeScale = 1.0f;
    f.t.run(1.6f);
    EXPECT_EQ(f.tutor->count, 2);
    f.tutor->buttonPressed(9); // no such button: logged, nothing changes
    f.t.run(2.0f);
    EXPECT_EQ(f.tutor->count, 2);
}

// A tutorial panel whose holder is switched on at its moment, as the scene does.
ShowTutorial& tutorialPanel(GameTestWorld& t, const std::string& key, GameObject* panel) {
    GameObject& holder = t.object("Holder" + key);
    holder.setActive(false);
    ShowTutorial& show = holder.addComponent<ShowTutorial>();
    show.TutorialName = key;
    if (panel) show.Tutorial = *panel;
    holder.setActive(true);
    t.step();
    return show;
}

TEST(ShowTutorial, aPanelShowsUntilDismissedOnceUnderItsKey) {
    GameTestWorld t;
    Prefs& prefs = t.world.system<Prefs>();
    prefs.setInt("DismissedBefore", 1);
    struct Case {
        const char* key;
        bool shown;
    };
    for (Case c : {Case{"DismissedBefore", false}, Case{"NeverSeen", true}}) {
        GameObject& panel = t.object(std::string("Panel") + c.key);
        ShowTutorial& show = tutorialPanel(t, c.key, &panel);
        EXPECT_EQ(panel.activeSelf(), c.shown) << c.key;
        EXPECT_EQ(show.value, c.shown ? 0 : 1) << c.key;
    }

    GameObject& panel = t.object("Panel");
    ShowTutorial& first = tutorialPanel(t, "LaptopTutorial", &panel);
    first.TutorialClicked();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(prefs.getInt("LaptopTutorial"), 1);
    panel.setActive(true);
    first.TutorialClicked(); // already dismissed: nothing
    EXPECT_TRUE(panel.activeSelf());

    // The next scene load shows it no more; another key is its own.
    GameObject& again = t.object("PanelAgain");
    tutorialPanel(t, "LaptopTutorial", &again);
    EXPECT_FALSE(again.activeSelf());
    GameObject& other = t.object("OtherPanel");
    tutorialPanel(t, "CounterTutorial", &other);
    EXPECT_TRUE(other.activeSelf());
}

TEST(ShowTutorial, withoutAPanelTheDismissalIsStillSavedAndWithoutAKeyNothingIsWritten) {
    GameTestWorld t;
    Prefs& prefs = t.world.system<Prefs>();
    tutorialPanel(t, "NoPanel", nullptr).TutorialClicked();
    EXPECT_EQ(prefs.getInt("NoPanel"), 1);

    GameObject& panel = t.object("Panel");
    ShowTutorial& nameless = tutorialPanel(t, "", &panel);
    EXPECT_TRUE(panel.activeSelf());
    const size_t keys = prefs.keys().size();
    nameless.TutorialClicked();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(prefs.keys().size(), keys);
    EXPECT_FALSE(Log::lines().empty());
}

// A body that walks through a trigger volume at the origin, from x = -3 to x = 3.
struct Walker {
    GameObject& body;
    explicit Walker(GameTestWorld& t, const char* tag) : body(t.object("Walker", nullptr, {-3, 0, 0})) {
        body.setTag(tag);
        body.addComponent<SphereCollider>().radius = 0.25f;
        Rigidbody& rb = body.addComponent<Rigidbody>();
        rb.useGravity = false;
        rb.velocity = Vec3(3, 0, 0);
    }
};

GameObject& volume(GameTestWorld& t, const char* name) {
    GameObject& zone = t.object(name);
    BoxCollider& box = zone.addComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = Vec3(1.0f);
    return zone;
}

TEST(ShowInfo, showsItsInformationOnceWhenThePlayerWalksInAndTakesTheMarkerAway) {
    for (const char* tag : {"Player", "Untagged"}) {
        GameTestWorld t;
        GameObject& info = t.object("Info");
        GameObject& target = t.object("Target");
        GameObject& other = t.object("Other");
        Minimap& map = t.world.system<Minimap>();
        map.addMarker(other, Color::white());
        map.addMarker(target, Color::white());
        GameObject& zone = volume(t, "InfoZone");
        zone.addComponent<ShowInfo>().infoToShow = info;
        t.step();
        EXPECT_FALSE(info.activeSelf());
        Walker walker(t, tag);
        t.run(2.5f);
        const bool player = std::string(tag) == "Player";
        EXPECT_EQ(info.activeSelf(), player) << tag;
        EXPECT_EQ(zone.activeSelf(), !player) << tag;
        EXPECT_EQ(zone.getComponent<BoxCollider>() == nullptr, player) << tag;
        ASSERT_EQ(map.markers().size(), player ? 1u : 2u) << tag;
        EXPECT_EQ(map.markers()[0].object.get(), &other) << "the latest marker is the current one";
    }
}

// The store's doors, sign and registry, as far as the minimap's indoor volume reads them.
struct FakeSign : StoreSign {
    bool open = false;
    bool showsOpenFace() const override { return open; }
    void CloseStore() override {}
    void SetPromptText(std::string) override {}
    std::string PromptText() const override { return {}; }
    void Interact(Interactor&) override {}
    void SetFocus(Interactor&) override {}
    void RemoveFocus(Interactor&) override {}
    FIELDS(FakeSign, open)
};
struct FakeRegistry : StoreRegistry {
    bool empty = true;
    bool IsStoreEmpty() const override { return empty; }
    Collectable* GetCollectable(int) const override { return nullptr; }
    Collectable* GetCollectableByIndex(int) const override { return nullptr; }
    int templateCount() const override { return 0; }
    FIELDS(FakeRegistry, empty)
};

TEST(DisableMap, hidesTheMapInsideAndSetsTheInstructionForTheStage) {
    struct Case {
        int32_t purchased, cleaned;
        bool empty, open;
        const char* instruction;
    };
    const Case cases[] = {
        {0, 0, true, false, "Go To Dealer And Purchase Store."},
        {0, 1, false, true, "Go To Dealer And Purchase Store."},
        {1, 0, true, false, "Go To Store & Turn On Lights."},
        {1, 1, true, true, "Head To The Laptop On The Checkout Counter."},
        {1, 1, false, false, "Go Outside And Open Store."},
        {1, 1, false, true, "as it was"},
    };
    for (const Case& c : cases) {
        GameTestWorld t;
        t.player();
        t.step();
        Instruction::ShowInst("as it was");
        Prefs& prefs = t.world.system<Prefs>();
        prefs.setInt(SavedKeys::StorePurchased, c.purchased);
        prefs.setInt(SavedKeys::StoreCleaned, c.cleaned);
        GameObject& store = t.object("StoreSystems");
        FakeSign& sign = store.addComponent<FakeSign>();
        sign.open = c.open;
        FakeRegistry& registry = store.addComponent<FakeRegistry>();
        registry.empty = c.empty;
        t.world.system<Registered<StoreSign>>().object = sign;
        t.world.system<Registered<StoreRegistry>>().object = registry;
        Canvas& map = t.object("MiniMap").addComponent<Canvas>();
        volume(t, "StoreInside").addComponent<DisableMap>().miniMap = map;
        Walker walker(t, "Player");
        t.run(1.0f); // inside
        EXPECT_FALSE(map.enabled()) << c.instruction;
        EXPECT_EQ(t.instruction(), c.instruction);
        t.run(1.5f); // out the other side
        EXPECT_TRUE(map.enabled()) << c.instruction;
    }
}

TEST(LCDScreen, showsOneContentAtATimeAndSwitchesWithinItsInterval) {
    GameTestWorld t;
    GameObject& screen = t.object("Screen");
    screen.setActive(false);
    LCDScreen& lcd = screen.addComponent<LCDScreen>();
    std::vector<GameObject*> contents;
    for (int i = 0; i < 3; ++i) {
        contents.push_back(&t.object("Content" + std::to_string(i), &screen.transform()));
        contents.back()->setActive(false);
        lcd.screenObjects.push_back(*contents.back());
    }
    screen.setActive(true);
    t.step();
    auto onScreen = [&] {
        int shown = 0;
        for (GameObject* c : contents)
            shown += c->activeSelf() ? 1 : 0;
        return shown;
    };
    std::set<int32_t> seen;
    int switches = 0;
    for (int second = 0; second < 60; ++second) {
        const int32_t before = lcd.currentIndex;
        seen.insert(before);
        t.run(1.0f);
        EXPECT_EQ(onScreen(), 1) << "at " << second << " s";
        EXPECT_EQ(contents[size_t(lcd.currentIndex)]->activeSelf(), true);
        switches += lcd.currentIndex != before ? 1 : 0;
    }
    EXPECT_EQ(seen.size(), 3u);
    // One switch every 2 to 5 s, each to another content.
    EXPECT_GE(switches, 60 / 5 - 1);
    EXPECT_LE(switches, 60 / 2);
}

TEST(LCDScreen, aSingleContentStaysOnAndNoContentIsAnError) {
    GameTestWorld t;
    GameObject& screen = t.object("Screen");
    screen.setActive(false);
    LCDScreen& lcd = screen.addComponent<LCDScreen>();
    GameObject& only = t.object("Only", &screen.transform());
    only.setActive(false);
    lcd.screenObjects.push_back(only);
    screen.setActive(true);
    t.run(20.0f);
    EXPECT_TRUE(only.activeSelf());
    EXPECT_EQ(lcd.currentIndex, 0);

    Log::clear();
    GameObject& blank = t.object("Blank");
    blank.addComponent<LCDScreen>();
    t.run(3.0f);
    ASSERT_FALSE(Log::lines().empty());
    EXPECT_NE(Log::lines().back().text.find("no screen objects"), std::string::npos);
}

TEST(BookReadingScript, typesItsLabelOutAndAnInterruptedTypingTypesTheWholeTextNextTime) {
    GameTestWorld t;
    GameObject& page = t.object("Page");
    page.setActive(false);
    Label& label = page.addComponent<Label>();
    label.text = "Open daily – 9 to 5";
    BookReadingScript& book = page.addComponent<BookReadingScript>();
    page.setActive(true);
    t.step();
    EXPECT_EQ(label.text, "Open daily – 9 to 5") << "nothing typed before the first delay";
    t.run(0.1f);
    t.run(0.05f * 6);
    EXPECT_EQ(label.text.substr(0, 4), "Open");
    EXPECT_LT(label.text.size(), book.Story.size());
    t.run(0.05f * 6); // past the dash: a character of three bytes comes whole
    EXPECT_LT(label.text.size(), book.Story.size());
    // Hidden halfway (a cut-scene puts the card away): shown again, the whole text comes back.
    page.setActive(false);
    t.run(1.0f);
    page.setActive(true);
    EXPECT_EQ(book.Story, "Open daily – 9 to 5");
    t.run(0.1f + 0.05f * 3);
    EXPECT_LT(label.text.size(), 6u) << "typed again from the start";
    t.run(0.05f * float(book.Story.size() + 2));
    EXPECT_EQ(label.text, "Open daily – 9 to 5");
}

} // namespace

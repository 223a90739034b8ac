#include "GameTestWorld.h"

#include "cleaning/Basket.h"
#include "cleaning/DustBin.h"
#include "core/Instruction.h"
#include "core/SavedKeys.h"
#include "levels/TruckCab.h"
#include "platform/Screen.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualControls.h"
#include "store/Doors.h"
#include "story/SaleStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A usable thing that counts what the interactor does to it and offers a prompt.
class Probe : public IInteractabe {
public:
    Probe() { promptText = "Use"; }
    int interacts = 0, focuses = 0, unfocuses = 0;

    void Interact(Interactor&) override { ++interacts; }
    void SetFocus(Interactor& who) override {
        ++focuses;
        who.promptUI->ShowText(promptText);
    }
    void RemoveFocus(Interactor&) override { ++unfocuses; }
    FIELDS(Probe, promptText)
};

// A carried box that records being thrown.
class ThrowableBox : public CarriedBox {
public:
    int thrown = 0;
    void Interact(Interactor&) override {}
    void SetFocus(Interactor&) override {}
    void RemoveFocus(Interactor&) override {}
    bool ISEmpty() const override { return false; }
    void ThrowItem() override { ++thrown; }
    FIELDS(ThrowableBox)
};

TEST(Interactor, interactButtonUsesTheFocusedObjectOnceAndThePromptReturnsNextFrame) {
    GameTestWorld t;
    Interactor& player = t.player();
    Probe& probe = t.interactable<Probe>("Probe", {0, 0, 2});
    t.step(2);
    ASSERT_EQ(player.interactable.get(), &probe);
    EXPECT_TRUE(t.promptShown());

    t.world.system<VirtualControls>().press("Interact");
    t.step();
    EXPECT_EQ(probe.interacts, 1);
    EXPECT_FALSE(t.promptShown()); // hidden for the frame of the use
    // Released before the next step, which must bring the prompt back without a second use.
    t.world.system<VirtualControls>().release("Interact");
    t.step();
    EXPECT_EQ(probe.interacts, 1);
    EXPECT_TRUE(t.promptShown());
}

TEST(Interactor, keyIAndTheInteractButtonInOneFrameUseOnce) {
    GameTestWorld t;
    t.player();
    Probe& probe = t.interactable<Probe>("Probe", {0, 0, 2});
    t.step();
    t.world.system<Input>().injectKey(Key::I, true); // also feeds the "Interact" stand-in
    t.step();
    // The key and the button it feeds are both down in this frame; handling each separately would
    // give 2.
    EXPECT_EQ(probe.interacts, 1);
}

TEST(Interactor, aTapRayOnAnotherObjectDoesNothingAndOnTheFocusedOneUsesIt) {
    GameTestWorld t;
    t.player();
    Probe& focused = t.interactable<Probe>("Focused", {0, 0, 2});
    // Same distance ahead but 1.2 to the side, so the object straight in front keeps the focus.
    Probe& other = t.interactable<Probe>("Other", {1.2f, 0, 2});
    t.step();
    const Vec2 centre = t.world.system<Screen>().size() * 0.5f;
    // A touch ray through the other object's side of the screen.
    Input& input = t.world.system<Input>();
    input.injectPointerMove(centre + Vec2(330.0f, 0.0f));
    t.world.system<VirtualControls>().press("Tap");
    t.step();
    t.world.system<VirtualControls>().release("Tap");
    t.step();
    // Zero on both: a tap that misses the focused object must not use it, nor may it switch to the
    // object under the pointer.
    EXPECT_EQ(focused.interacts, 0);
    EXPECT_EQ(other.interacts, 0);

    // The screen centre is where the focused object lies, so the same tap now counts as a use.
    input.injectPointerMove(centre);
    t.world.system<VirtualControls>().press("Tap");
    t.step();
    t.world.system<VirtualControls>().release("Tap");
    t.step();
    EXPECT_EQ(focused.interacts, 1);
}

TEST(Interactor, lookingAwayKeepsTheLastFocusAndSendsItRemoveFocusEachFrame) {
    GameTestWorld t;
    Interactor& player = t.player();
    Probe& probe = t.interactable<Probe>("Probe", {0, 0, 2});
    t.step();
    probe.transform().setPosition({0, 0, 20}); // out of reach
    t.step(3);
    // The pointer is kept although nothing is in reach, so a set interactable does not prove that
    // the player is still looking at it.
    EXPECT_EQ(player.interactable.get(), &probe);
    // Three steps out of reach give at least three calls, so RemoveFocus in an interactable must
    // bear being repeated.
    EXPECT_GE(probe.unfocuses, 3);
    EXPECT_FALSE(t.promptShown());
}

TEST(Interactor, throwDropsACarriedBoxFreesTheHandsAndOtherwiseOnlyClearsFocus) {
    struct Case {
        const char* name;
        bool picked;
        bool box;
        bool expectThrow;
    };
    // Picked without a box stands for things held in the hand that are not a CarriedBox: the hands
    // are freed but ThrowItem is not called.
    for (const Case& c : {Case{"nothing carried", false, false, false}, Case{"a box", true, true, true},
                          Case{"basket or broom", true, false, false}}) {
        SCOPED_TRACE(c.name);
        GameTestWorld t;
        Interactor& player = t.player();
        // Placed off to the side at x = 5, leaving the probe ahead as the thing in focus.
        ThrowableBox& box = t.object("Box", nullptr, {5, 0, 0}).addComponent<ThrowableBox>();
        Probe& probe = t.interactable<Probe>("Probe", {0, 0, 2});
        t.step();
        player.isPicked = c.picked;
        // Sets up by hand the state of carrying a box, including the visible throw button, as no
        // pickup takes place here.
        if (c.box) {
            player.collectedItem = box;
            t.throwButton->setActive(true);
        }
        t.world.system<VirtualControls>().press("Throw");
        t.step();
        EXPECT_EQ(box.thrown, c.expectThrow ? 1 : 0);
        EXPECT_FALSE(player.isPicked);
        EXPECT_FALSE(player.collectedItem);
        // Freeing full hands also drops the focus; with empty hands the throw press leaves the
        // probe focused.
        if (c.picked)
            EXPECT_FALSE(player.interactable);
        else
            EXPECT_EQ(player.interactable.get(), &probe);
        // Only the box row is tested: the expression is false whenever c.box is false, whatever
        // state the button is in.
        EXPECT_FALSE(t.throwButton->activeSelf() && c.box);
    }
}

// Carrying by holding: the box goes where the release of Use puts it, a press while carrying
// uses nothing; carrying by toggling (the default), the release does nothing.
TEST(Interactor, carryingByHoldingPutsTheBoxDownWhenUseIsLetGo) {
    struct Case {
        const char* name;
        bool hold;
        bool probeInFocus;
        int thrown, interacts;
    };
    for (const Case& c :
         {Case{"let go looking at nothing", true, false, 1, 0},
          Case{"let go looking at a shelf", true, true, 0, 1}, Case{"toggling", false, true, 0, 1}}) {
        SCOPED_TRACE(c.name);
        GameTestWorld t;
        if (c.hold) t.world.system<Prefs>().setFloat(SavedKeys::HoldToCarry, 1.0f);
        Interactor& player = t.player();
        ThrowableBox& box = t.object("Box", nullptr, {5, 0, 0}).addComponent<ThrowableBox>();
        Probe& probe = t.interactable<Probe>("Probe", {0, 0, c.probeInFocus ? 2.0f : 20.0f});
        t.step();
        player.isPicked = true;
        player.collectedItem = box;
        Input& input = t.world.system<Input>();
        input.injectKey(Key::I, true); // a press while carrying: in toggle mode it uses the shelf
        t.step(3);
        EXPECT_EQ(probe.interacts, c.hold ? 0 : 1);
        input.injectKey(Key::I, false);
        t.step();
        EXPECT_EQ(box.thrown, c.thrown);
        EXPECT_EQ(probe.interacts, c.interacts);
        EXPECT_EQ(player.isPicked, c.thrown == 0);
    }
}

TEST(Interactor, theNextDayThrowsACarriedBox) {
    GameTestWorld t;
    Interactor& player = t.player();
    ThrowableBox& box = t.object("Box", nullptr, {5, 0, 0}).addComponent<ThrowableBox>();
    t.step();
    player.isPicked = true;
    player.collectedItem = box;
    // No step follows before the checks, so the box must be thrown and the hands freed inside
    // raise() itself.
    TimeManagerShared::startNextDay.raise();
    EXPECT_EQ(box.thrown, 1);
    EXPECT_FALSE(player.isPicked);
    EXPECT_FALSE(player.collectedItem);
}

TEST(Instruction, isIgnoredBeforeAPanelAndStaysHiddenAfterDisable) {
    GameTestWorld t;
    Instruction::ShowInst("Too early."); // no panel has run yet
    Interactor& player = t.player();
    (void)player;
    EXPECT_EQ(t.instruction(), "");
    t.step();
    Instruction::ShowInst("Go To Store.");
    EXPECT_EQ(t.instruction(), "Go To Store.");
    // Fetched before the panel is disabled, as the parent of the text, so its active state can be
    // checked afterwards.
    GameObject& instPanel = t.promptUi->instText->transform().parent()->gameObject();
    Instruction::DisableInstruction();
    EXPECT_FALSE(instPanel.activeSelf());
    // The text is still replaced after disabling, but that must not bring the panel back, so the
    // text alone does not tell whether an instruction is visible.
    Instruction::ShowInst("Tap On Items To Bill.");
    EXPECT_EQ(t.instruction(), "Tap On Items To Bill.");
    EXPECT_FALSE(instPanel.activeSelf());
}

// The prompt of every usable object lives in one place. Through the automation protocol each
// answers its own default and takes a new prompt; the interface's property is that same field,
// except on the objects that keep it apart, where setting the property leaves the field alone.
struct PromptCase {
    const char* type;
    std::function<IInteractabe&(GameObject&)> add;
    const char* defaultPrompt;
    bool keptApart;
};

TEST(Interactable, thePromptFieldAnswersGetAndSetAndThePropertyFollowsItUnlessKeptApart) {
    const std::vector<PromptCase> cases = {
        {"TruckCab", [](GameObject& o) -> IInteractabe& { return o.addComponent<TruckCab>(); }, "Get In",
         false},
        {"Doors", [](GameObject& o) -> IInteractabe& { return o.addComponent<Doors>(); }, "Open", true},
        {"Door", [](GameObject& o) -> IInteractabe& { return o.addComponent<Door>(); }, "Open", true},
        {"SaleStore", [](GameObject& o) -> IInteractabe& { return o.addComponent<SaleStore>(); },
         "Tap To Talk", true},
        {"DustBin", [](GameObject& o) -> IInteractabe& { return o.addComponent<DustBin>(); }, "", false},
        {"Basket", [](GameObject& o) -> IInteractabe& { return o.addComponent<Basket>(); }, "", true},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.type);
        GameTestWorld t;
        GameObject& object = t.world.createObject(std::string("Thing") + c.type);
        object.setActive(false); // the component's lifecycle plays no part in its fields
        IInteractabe& usable = c.add(object);
        AutomationDriver driver(t.world);
        const std::string address =
            std::string(R"("path":"Thing)") + c.type + R"(","component":")" + c.type + "\"";
        Json got = Json::parse(driver.handleLine(R"({"cmd":"get",)" + address + "}"));
        EXPECT_EQ(got["fields"]["promptText"], c.defaultPrompt);

        Json set = Json::parse(
            driver.handleLine(R"({"cmd":"set",)" + address + R"(,"fields":{"promptText":"Use It"}})"));
        EXPECT_TRUE(set["ok"].get<bool>()) << set.dump();
        EXPECT_EQ(usable.promptText, "Use It");

        usable.SetPromptText("Other");
        EXPECT_EQ(usable.PromptText(), "Other");
        got = Json::parse(driver.handleLine(R"({"cmd":"get",)" + address + "}"));
        EXPECT_EQ(got["fields"]["promptText"], c.keptApart ? "Use It" : "Other");
    }
}

} // namespace

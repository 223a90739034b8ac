#include "platform/automation/ObjectBrowser.h"
#include "platform/World.h"
#include "platform/automation/ObjectAddress.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives the browser one number and one string to print. FIELDS names what is listed, and the
// string shows up in quotes.
class Crate : public Component {
public:
    int items = 6;
    std::string label = "Soap";
    FIELDS(Crate, items, label)
};

class ObjectBrowserTest : public ::testing::Test {
protected:
    World world{World::Config{1.0f / 60.0f, 1}};
    // Declared after world because members are initialised in order and this reference is taken
    // from it.
    ObjectBrowser& inspector = world.system<ObjectBrowser>();

    // Press and release each get a frame of their own, so a second tap counts as a new press. F1
    // toggles the browser, and two taps merged into one would leave it open.
    void tapKey(Key key) {
        world.system<Input>().injectKey(key, true);
        world.step();
        world.system<Input>().injectKey(key, false);
        world.step();
    }
    std::vector<std::string> rowTexts() const {
        std::vector<std::string> out;
        // Two spaces per level: a heading has depth 0, Store 1 and its child Shelf 2, hence four
        // spaces before "Shelf".
        for (const ObjectBrowser::Row& row : inspector.rows())
            out.push_back(std::string(size_t(row.depth) * 2, ' ') + row.text);
        return out;
    }
};

TEST_F(ObjectBrowserTest, f1ShowsTheTreeOfEveryLoadedScene) {
    GameObject& store = world.createObject("Store");
    world.createObject("Shelf", &store.transform()).addComponent<Crate>();
    world.beginScene();
    world.createObject("Car");

    EXPECT_FALSE(inspector.visible());
    tapKey(Key::F1);
    EXPECT_TRUE(inspector.visible());
    EXPECT_EQ(rowTexts(),
              (std::vector<std::string>{"[scene 0]", "  Store", "    Shelf", "[scene 1]", "  Car"}));
    tapKey(Key::F1);
    EXPECT_FALSE(inspector.visible());
}

// The rows are 0 heading, 1 Store, 2 Shelf, 3 heading, 4 Car. One move down from row 2 would land
// on row 3, so it goes on to 4.
TEST_F(ObjectBrowserTest, theSelectionSkipsHeadingsAndListsTheFieldsOfItsObject) {
    GameObject& store = world.createObject("Store");
    world.createObject("Shelf", &store.transform()).addComponent<Crate>();
    world.beginScene();
    world.createObject("Car").setActive(false);
    inspector.setVisible(true);
    EXPECT_EQ(inspector.selectedObject(), &store) << "the first object is chosen when none was";

    tapKey(Key::Down);
    EXPECT_EQ(inspector.selectedObject()->name(), "Shelf");
    EXPECT_EQ(inspector.fieldLines(),
              (std::vector<std::string>{"Store/Shelf  layer Default  tag Untagged", "Transform", "Crate",
                                        "    items = 6", "    label = \"Soap\""}));
    inspector.moveSelection(1);
    EXPECT_EQ(inspector.selectedObject()->name(), "Car") << "the scene heading is skipped";
    EXPECT_FALSE(inspector.rows()[size_t(inspector.selectedRow())].active);
    inspector.moveSelection(5);
    EXPECT_EQ(inspector.selectedObject()->name(), "Car") << "clamped at the end";
    inspector.select(0);
    EXPECT_EQ(inspector.selectedObject(), &store) << "the heading above the first object is skipped";
}

// Placing "Before" in front shifts B from row 2 to row 3, yet B stays selected. Once B is
// destroyed the list ends at row 2, and A there takes over.
TEST_F(ObjectBrowserTest, theSelectionFollowsItsObjectAcrossRebuildsAndFallsBackWhenItIsGone) {
    world.createObject("A");
    GameObject& b = world.createObject("B");
    inspector.setVisible(true);
    inspector.moveSelection(1);
    ASSERT_EQ(inspector.selectedObject(), &b);

    world.createObject("Before", nullptr).transform().setSiblingIndex(0);
    inspector.refresh();
    EXPECT_EQ(inspector.selectedObject(), &b);

    world.destroy(b);
    world.step();
    inspector.refresh();
    EXPECT_EQ(inspector.selectedObject()->name(), "A") << "the object now in its row";
}

TEST_F(ObjectBrowserTest, namesakesAreShownAndSelectedByTheAddressesTheAutomationUses) {
    GameObject& pile = world.createObject("Pile");
    GameObject* boxes[3];
    for (GameObject*& box : boxes)
        box = &world.createObject("Box", &pile.transform());
    world.createObject("Box", &boxes[1]->transform()); // its own first "Box"
    GameObject& secondPile = world.createObject("Pile");
    inspector.setVisible(true);
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"[scene 0]", "  Pile", "    Box", "    Box#2",
                                                    "      Box", "    Box#3", "  Pile#2"}));

    const struct {
        const char* address;
        GameObject* object; // none: no such object, the selection stays
    } cases[] = {{"Pile/Box#3", boxes[2]}, {"Pile/Box", boxes[0]},   {"Pile#2", &secondPile},
                 {"Pile/Box#4", nullptr},  {"Pile/Box#2", boxes[1]}, {"Pile#3", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        GameObject* before = inspector.selectedObject();
        EXPECT_EQ(inspector.selectAddress(c.address), c.object != nullptr);
        GameObject* expected = c.object ? c.object : before;
        EXPECT_EQ(inspector.selectedObject(), expected);
        EXPECT_EQ(inspector.fieldLines()[0].substr(0, inspector.fieldLines()[0].find("  ")),
                  automation::addressOf(world, *expected));
    }
    EXPECT_EQ(inspector.fieldLines()[0].rfind("Pile/Box#2  ", 0), 0u) << inspector.fieldLines()[0];
}

TEST_F(ObjectBrowserTest, valuesAreRefreshedWhileShown) {
    Crate& crate = world.createObject("Box").addComponent<Crate>();
    inspector.setVisible(true);
    crate.items = 2;
    // No refresh() here: the browser must pick up the new value by itself within this many frames.
    world.step(ObjectBrowser::kRefreshFrames);
    EXPECT_EQ(inspector.fieldLines()[3], "    items = 2");
}

TEST_F(ObjectBrowserTest, itDrawsOverTheUiAndAClickOnARowSelectsIt) {
    world.system<UiSystem>(); // draws first, clearing the list
    // Row heights come from the font's metrics, so without a font there is no place to click.
    if (!world.system<UiSystem>().font().loaded()) GTEST_SKIP() << "no UI font on this machine";
    world.createObject("First");
    GameObject& second = world.createObject("Second");
    world.step();
    EXPECT_TRUE(world.system<UiOverlay>().list.vertices.empty()) << "hidden: nothing drawn";

    inspector.setVisible(true);
    world.step();
    EXPECT_FALSE(world.system<UiOverlay>().list.vertices.empty());

    // Rows: heading, First, Second; the third row sits 2.5 lines below the panel's text top.
    const float line = world.system<UiSystem>().font().metrics(14).lineHeight;
    world.system<Input>().injectPointerButton(Vec2(30.0f, 8.0f + 6.0f + 2.5f * line), true);
    world.step();
    EXPECT_EQ(inspector.selectedObject(), &second);
}

} // namespace

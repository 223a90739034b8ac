/*
 * Follows a box of goods through its life in a small test world: picked up, thrown, emptied item
 * by item and binned, with the price panel of a shelf tested alongside. Boxes are copied from a
 * template, and the world is stepped before they are used. The tests then mostly call the
 * components directly and run the clock where a move takes time. In the price tests a tag opens
 * the panel for its shelf, the slider sets the profit, and SetPrice writes the result back to the
 * shelf and its tag.
 */
#include "StockFixtures.h"

#include "cleaning/DustBin.h"
#include "core/GamePrefs.h"
#include "core/TutorialArrow.h"
#include "platform/input/VirtualControls.h"
#include "platform/ui/Slider.h"
#include "stock/UIManager.h"

#include <gtest/gtest.h>

namespace {

TEST(Collectable, pickingUpCarriesTheBoxOnThePickedLayerAndThrowingDropsIt) {
    GameTestWorld t;
    Interactor& player = t.player();
    Collectable& proto = makeBoxTemplate(t, 5, "Headphones", "Audio", 35.0f, 2);
    Collectable& box = makeBox(t, proto, {0, 0, 1.5f});
    box.posAfterPicked = {0.1f, 0.0f, 0.2f};
    t.step();
    box.Interact(player);
    EXPECT_TRUE(player.isPicked);
    EXPECT_EQ(player.collectedItem.get(), &box);
    EXPECT_TRUE(t.throwButton->activeSelf());
    EXPECT_TRUE(box.itemRB->isKinematic);
    EXPECT_EQ(box.gameObject().layer(), t.world.layers().nameToLayer("PickedObject"));
    // The goods inside must change layer together with the box.
    EXPECT_EQ(box.insideObjects[0]->gameObject().layer(), t.world.layers().nameToLayer("PickedObject"));
    // The box travels to the hand over time, so its place is checked only after 0.3 seconds.
    t.run(0.3f);
    EXPECT_NEAR(glm::length(box.transform().localPosition() - box.posAfterPicked), 0.0f, 1e-4f);

    // A carried box offers nothing and cannot be taken again.
    box.Interact(player);
    EXPECT_EQ(player.collectedItem.get(), &box);

    // The throw goes through the on-screen control here, and the step lets the game read the
    // press.
    t.world.system<VirtualControls>().press("Throw");
    t.step();
    EXPECT_FALSE(player.isPicked);
    EXPECT_FALSE(box.itemRB->isKinematic);
    EXPECT_EQ(box.transform().parent(), nullptr);
    EXPECT_EQ(box.gameObject().layer(), t.world.layers().nameToLayer("Interactable"));
    EXPECT_FALSE(t.throwButton->activeSelf());
}

TEST(Collectable, theThrowImpulseIsTheForwardAxisPlusThreeUp) {
    GameTestWorld t;
    Interactor& player = t.player();
    Collectable& proto = makeBoxTemplate(t, 5, "Headphones", "Audio", 35.0f, 1);
    Collectable& box = makeBox(t, proto, {0, 0, 1.5f});
    t.step();
    // With a mass of 1 the impulse equals the change in velocity, and without gravity the step
    // adds no fall, so the velocity can be compared directly.
    box.itemRB->mass = 1.0f;
    box.itemRB->useGravity = false;
    box.Interact(player);
    t.run(0.3f);
    // Read before the throw, while the box still has the direction it is thrown in.
    const Vec3 forward = box.transform().forward();
    box.ThrowItem();
    t.step();
    const Vec3 v = box.itemRB->velocity;
    EXPECT_NEAR(v.x, forward.x, 0.05f);
    EXPECT_NEAR(v.y, forward.y + 3.0f, 0.05f);
    EXPECT_NEAR(v.z, forward.z, 0.05f);
}

TEST(Collectable, itemsComeOutLastFirstAndStoredCopiesCycleThroughTheTemplate) {
    GameTestWorld t;
    Collectable& proto = makeBoxTemplate(t, 5, "Headphones", "Audio", 35.0f, 3);
    Collectable& box = makeBox(t, proto, {0, 0, 1.5f});
    t.step();
    // The name is noted first because picking takes the item out of the list. Index 2 is the last
    // of three, and it must come out first.
    const std::string last = box.insideObjects[2]->gameObject().name();
    Transform* first = box.PicKItem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), last);
    EXPECT_EQ(first->parent(), nullptr);
    box.PicKItem();
    box.PicKItem();
    EXPECT_TRUE(box.ISEmpty());
    EXPECT_EQ(box.PicKItem(), nullptr);

    Collectable& two = makeBoxTemplate(t, 6, "Speaker", "Audio", 45.0f, 2);
    std::vector<std::string> names;
    // Five calls on two goods have to wrap around: 0, 1, 0, 1, 0.
    for (int i = 0; i < 5; ++i)
        names.push_back(two.PicKStoredItem()->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Speaker0", "Speaker1", "Speaker0", "Speaker1", "Speaker0"}));
    EXPECT_EQ(two.insideObjects.size(), 2u); // the template keeps its goods
}

// Child 0 of a tablet item is the device, hidden in the box; on a shelf it shows, whether the
// tablet was placed by hand or restored from the save.
TEST(Collectable, aRestoredTabletShowsTheDeviceAsAPlacedOneDoes) {
    GameTestWorld t;
    Tablet& proto = makeBoxTemplate<Tablet>(t, 3, "Tablet", "Tablet", 140.0f, 2);
    // Hidden in the template before the box is copied from it, so the device starts hidden on both
    // paths.
    for (const Ref<Transform>& item : proto.insideObjects)
        item->child(0)->gameObject().setActive(false);
    Tablet& box = makeBox(t, proto, {0, 0, 1.5f});
    t.step();
    Transform* placed = box.PicKItem();
    Transform* restored = proto.PicKStoredItem();
    ASSERT_TRUE(placed && restored);
    EXPECT_TRUE(placed->child(0)->gameObject().activeSelf());
    EXPECT_TRUE(restored->child(0)->gameObject().activeSelf());
}

TEST(Collectable, anUnknownLayerIsLoggedAndChangesNothing) {
    GameTestWorld t;
    GameObject& o = t.object("Thing");
    Collectable::ChangeLayerOfObject(o.transform(), "NoSuchLayer");
    EXPECT_TRUE(Log::contains("Layer not found: NoSuchLayer"));
    EXPECT_EQ(o.layer(), 0);
}

TEST(Collectable, aBoxWithItsOwnStepMarksItDoneEvenWhenEmpty) {
    GameTestWorld t;
    GameObject& row = t.object("Arrows");
    TutorialArrow& arrows = row.addComponent<TutorialArrow>();
    // Eight arrows give the indexes 0 to 7, which covers the step set on the box below.
    for (int i = 0; i < 8; ++i)
        arrows.Arrows.emplace_back(t.object("Arrow" + std::to_string(i), &row.transform()));
    Collectable& proto = makeBoxTemplate(t, 5, "Headphones", "Audio", 35.0f, 0);
    Collectable& box = makeBox(t, proto, {0, 0, 1.5f});
    box.tutorialToShow = 7;
    t.step();
    // There is nothing to hand out, so the result is null, yet the call still records step 7 as
    // done.
    EXPECT_EQ(box.PicKItem(), nullptr);
    EXPECT_EQ(_GamePrefs::GetTutorial(7), 1);
}

// Pointers to components that belong to the test world; they are valid only while that world
// lives.
struct PricePanel {
    UIManager* panel;
    Slider* slider;
    Label *cost, *price, *profit;
};

// Builds the panel and wires it to a UIManager. The manager sits on the root rather than on the
// panel it shows and hides, so it stays active while the panel is closed.
PricePanel makePricePanel(GameTestWorld& t) {
    GameObject& root = t.object("PriceUI");
    GameObject& panel = t.object("SetPricePanel", &root.transform());
    // Starts hidden, so a test can tell that the tag opened it.
    panel.setActive(false);
    UIManager& ui = root.addComponent<UIManager>();
    ui.setPricePanel = panel;
    Slider& slider = t.object("Profit", &panel.transform()).addComponent<Slider>();
    slider.minValue = 0.0f;
    slider.maxValue = 100.0f;
    slider.wholeNumbers = true;
    ui.profitSlider = slider;
    Label& cost = t.object("Cost", &panel.transform()).addComponent<Label>();
    Label& price = t.object("Price", &panel.transform()).addComponent<Label>();
    Label& profit = t.object("Percent", &panel.transform()).addComponent<Label>();
    ui.costText = cost;
    ui.priceText = price;
    ui.profitText = profit;
    return {&ui, &slider, &cost, &price, &profit};
}

TEST(PricePanel, aFreshShelfAtFiftyGivesSixtyAtTwentyPercentAndReopeningRecoversTheCost) {
    GameTestWorld t;
    Interactor& player = t.player();
    PricePanel p = makePricePanel(t);
    TestShelf s = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
    t.step();
    // Puts the goods on the tag with a price of 50 and a profit of 0, so cost and price start out
    // equal.
    s.tag->ShowPrice(*s.shelf, "Hoodie", 50.0f, 0.0f);
    s.tag->Interact(player);
    EXPECT_TRUE(p.panel->setPricePanel->activeSelf());
    EXPECT_FALSE(t.controls->activeSelf());
    EXPECT_EQ(p.cost->text, "$50");
    EXPECT_EQ(p.price->text, "$50");
    EXPECT_EQ(p.profit->text, "0 %");
    p.slider->setValue(20.0f);
    // A step of 0 leaves the slider at 20 and recomputes the texts: 50 x 1.2 = 60.
    p.panel->OnSliderValueChanged(0.0f);
    EXPECT_EQ(p.price->text, "$60");
    p.panel->SetPrice();
    EXPECT_FLOAT_EQ(s.shelf->itemInfo.price, 60.0f);
    EXPECT_FLOAT_EQ(s.shelf->itemProfit, 20.0f);
    EXPECT_EQ(s.priceText->text, "$60");
    EXPECT_TRUE(t.controls->activeSelf());
    EXPECT_EQ(t.instruction(), "Go Outside And Open Store.");

    // The shelf now holds a price of 60 and a profit of 20, and the panel gets the cost back from
    // them: 60 / 1.2 = 50. Taking 60 as the cost would add the profit again at each opening.
    s.tag->Interact(player);
    EXPECT_EQ(p.cost->text, "$50");
    EXPECT_FLOAT_EQ(p.slider->value, 20.0f);
}

// Prices are 32-bit floats and only the texts are truncated: a cost of 83.33333 at 20 % is
// 99.99999, shown as 99 dollars.
TEST(PricePanel, aPriceJustBelowAWholeDollarIsShownTruncatedWhileTheShelfKeepsTheFloat) {
    GameTestWorld t;
    PricePanel p = makePricePanel(t);
    TestShelf s = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
    t.step();
    s.tag->ShowPrice(*s.shelf, "Tablet", 83.33333f, 0.0f);
    s.tag->Interact(t.player());
    // The cost text keeps its decimals, unlike the price text below.
    EXPECT_EQ(p.cost->text, "$83.33333");
    p.slider->setValue(20.0f);
    p.panel->OnSliderValueChanged(0.0f);
    EXPECT_EQ(p.price->text, "$99");
    p.panel->SetPrice();
    // The shelf must hold the exact product, neither the 99 on the label nor a rounded 100.
    EXPECT_GT(s.shelf->itemInfo.price, 99.9999f);
    EXPECT_LT(s.shelf->itemInfo.price, 100.0f);
    EXPECT_EQ(s.priceText->text, "$99");
}

TEST(PricePanel, stepsMoveTheSliderWithinItsRangeAndZeroOnlyRefreshes) {
    GameTestWorld t;
    PricePanel p = makePricePanel(t);
    TestShelf s = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
    t.step();
    s.tag->ShowPrice(*s.shelf, "Hoodie", 50.0f, 0.0f);
    s.tag->Interact(t.player());
    // The argument is a step added to the slider, not a new value: 0 + 5 = 5.
    p.panel->OnSliderValueChanged(5.0f);
    EXPECT_FLOAT_EQ(p.slider->value, 5.0f);
    EXPECT_EQ(p.profit->text, "5 %");
    p.slider->setValue(100.0f);
    // 100 + 5 is held at the maximum of 100, so the price stays at twice the cost of 50.
    p.panel->OnSliderValueChanged(5.0f);
    EXPECT_FLOAT_EQ(p.slider->value, 100.0f);
    EXPECT_EQ(p.price->text, "$100");
}

TEST(PricePanel, aBoxInTheHandsKeepsTheTagQuiet) {
    GameTestWorld t;
    Interactor& player = t.player();
    PricePanel p = makePricePanel(t);
    TestShelf s = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
    Collectable& proto = makeBoxTemplate(t, 5, "Headphones", "Audio", 35.0f, 1);
    Collectable& box = makeBox(t, proto, {0, 0, 1.0f});
    t.step();
    box.Interact(player);
    // Clears any prompt left from picking up the box, so the check below sees only what the tag
    // shows.
    t.promptUi->HideText();
    s.tag->SetFocus(player);
    EXPECT_FALSE(t.promptShown());
    s.tag->Interact(player);
    EXPECT_FALSE(p.panel->setPricePanel->activeSelf());
}

TEST(DustBin, takesOnlyAnEmptyCarriedBox) {
    GameTestWorld t;
    Interactor& player = t.player();
    DustBin& bin = t.interactable<DustBin>("Bin", {0, 0, 2});
    bin.promptText = "Dump";
    Collectable& proto = makeBoxTemplate(t, 5, "Headphones", "Audio", 35.0f, 1);
    Collectable& box = makeBox(t, proto, {0, 0, 1.0f});
    t.step();
    // With empty hands this call must do nothing; the box can still be picked up afterwards.
    bin.Interact(player); // nothing carried
    box.Interact(player);
    t.promptUi->HideText();
    bin.SetFocus(player);
    EXPECT_FALSE(t.promptShown());
    bin.Interact(player); // not empty
    EXPECT_EQ(player.collectedItem.get(), &box);

    // Takes out the only item, which makes the carried box acceptable to the bin.
    box.PicKItem();
    bin.SetFocus(player);
    EXPECT_TRUE(t.promptShown());
    bin.Interact(player);
    EXPECT_FALSE(player.isPicked);
    EXPECT_FALSE(player.collectedItem);
    // The box belongs to the bin at once, while its drop and shrinking still have to play.
    EXPECT_EQ(box.transform().parent(), &bin.transform());
    EXPECT_EQ(t.instruction(), "Set the shop from 'Closed' to 'Open'.");
    // This Ref turns false once the object is destroyed, so it can be tested after the plain
    // reference to the box has stopped being valid.
    Ref<GameObject> binned(box.gameObject());
    // After 0.9 seconds the box has shrunk to nothing but still exists, so its scale can be read;
    // by 1.1 seconds it is gone.
    t.run(0.9f);
    EXPECT_NEAR(box.transform().localScale().x, 0.0f, 1e-5f);
    t.run(0.2f);
    EXPECT_FALSE(binned) << "a binned box leaves the world when it has dropped in";
}

} // namespace

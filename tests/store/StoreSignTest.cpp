/*
 * Tests the open/closed sign, the static store lookups and both kinds of door. The Sign fixture
 * sets up an empty store and counts the static storeOpened event, while Entrance sets up a pair of
 * door leaves. The tests act through SetFocus() and Interact(), as a player does, and then call
 * run() to let time pass, because the store status and the door leaves change only after a delay.
 * The day's flags in TimeManagerShared are set directly where a test needs them.
 */
#include "StockFixtures.h"

#include "core/GlobalFlags.h"
#include "platform/services/Analytics.h"
#include "store/Doors.h"
#include "store/StoreStatus.h"

#include <gtest/gtest.h>

namespace {

struct Sign : GameTestWorld {
    StoreStatus* sign = nullptr;
    GameObject *openFace = nullptr, *closedFace = nullptr;
    int openEvents = 0;
    bool lastOpen = false;
    EventToken token = 0;

    Sign() {
        makeRegistry(*this, {});
        sign = &interactable<StoreStatus>("Sign", {0, 0, 2});
        openFace = &object("Open", &sign->transform());
        closedFace = &object("Closed", &sign->transform());
        // Only the closed face shows at first, in line with a store that has not been opened.
        openFace->setActive(false);
        sign->openTag = *openFace;
        sign->closeTag = *closedFace;
        sign->statusTag = object("Board", &sign->transform()).transform();
        token = StoreManger::storeOpened.subscribe([this](bool open, StoreManger&) {
            ++openEvents;
            lastOpen = open;
        });
        player();
        step();
    }
    // The event is static and the handler holds this, so a subscription left behind would let a
    // later test's event write into a destroyed Sign.
    ~Sign() { StoreManger::storeOpened.unsubscribe(token); }
    // Counts everything recorded since the fixture was built. events() is only read, not emptied,
    // so the total grows over a test.
    int storeOpenEvents() {
        int n = 0;
        for (const auto& e : world.system<Analytics>().events())
            n += e.name == "Store_Open";
        return n;
    }
};

// The sign has two states that change at different times. isStoreOpen, the event and the
// instruction change within Interact(), while Store::GetStoreStatus() follows the face: still
// closed after 0.2 s, open by 0.3 s. At 0.6 s the board must be back at its full width.
TEST(StoreSign, openingAnEmptyStorePointsAtTheLaptopAndFlipsAfterAQuarterSecond) {
    Sign s;
    s.sign->SetFocus(s.player());
    EXPECT_EQ(s.promptText(), "Open");
    s.sign->Interact(s.player());
    EXPECT_TRUE(s.sign->isStoreOpen);
    EXPECT_EQ(s.instruction(), "Head To The Laptop On The Checkout Counter.");
    EXPECT_EQ(s.openEvents, 1);
    EXPECT_TRUE(s.lastOpen);
    EXPECT_EQ(s.storeOpenEvents(), 1);
    s.run(0.2f);
    EXPECT_FALSE(Store::GetStoreStatus()); // the face still shows closed
    s.run(0.1f);
    EXPECT_TRUE(Store::GetStoreStatus());
    s.run(0.3f);
    EXPECT_NEAR(s.sign->statusTag->localScale().x, 1.0f, 1e-4f);
}

TEST(StoreSign, aStockedStoreSendsThePlayerToTheCounter) {
    GameTestWorld t;
    TestShelf shelf = makeShelf(t, "Store", "Shelf1", "Clothes", 4);
    StoreManger& registry = makeRegistry(t, {});
    StoreStatus& sign = t.interactable<StoreStatus>("Sign", {0, 0, 2});
    sign.openTag = t.object("Open", &sign.transform());
    t.player();
    t.step();
    // One entry on a shelf is enough to make the store count as stocked, which changes the
    // instruction from the laptop to the counter.
    shelf.shelf->placedItems.emplace_back(t.object("Shirt").transform());
    EXPECT_FALSE(registry.IsStoreEmpty());
    sign.Interact(t.player());
    EXPECT_EQ(t.instruction(), "Go To Check Counter And Hold Counter");
}

TEST(StoreSign, carryingSomethingTheSignDoesNothingButStillOffersOpen) {
    Sign s;
    s.player().isPicked = true;
    s.sign->SetFocus(s.player());
    EXPECT_EQ(s.promptText(), "Open");
    s.sign->Interact(s.player());
    EXPECT_FALSE(s.sign->isStoreOpen);
    EXPECT_EQ(s.openEvents, 0);
}

TEST(StoreSign, closingNeedsTheFirstCashPaymentAndNeverSendsStoreOpen) {
    Sign s;
    s.sign->Interact(s.player());
    s.run(0.6f);
    // Clears the "Open" prompt from before, so promptShown() tells only what the next SetFocus()
    // does.
    s.promptUi->HideText();
    s.sign->SetFocus(s.player());
    EXPECT_FALSE(s.promptShown());
    s.sign->Interact(s.player());
    EXPECT_TRUE(s.sign->isStoreOpen);

    TimeManagerShared::canCloseStore = true;
    s.sign->SetFocus(s.player());
    EXPECT_EQ(s.promptText(), "Close");
    s.sign->Interact(s.player());
    EXPECT_FALSE(s.sign->isStoreOpen);
    // One event for opening and one for closing; lastOpen tells them apart.
    EXPECT_EQ(s.openEvents, 2);
    EXPECT_FALSE(s.lastOpen);
    s.sign->Interact(s.player()); // opening again
    Store::CloseStore();          // the clock closes it
    // The two openings are counted, but neither the player's closing nor the clock's adds a
    // Store_Open.
    EXPECT_EQ(s.storeOpenEvents(), 2);
}

TEST(StoreSign, afterTheDayEndedTheSignIgnoresThePlayer) {
    Sign s;
    TimeManagerShared::dayEnd = true;
    s.promptUi->HideText();
    s.sign->SetFocus(s.player());
    EXPECT_FALSE(s.promptShown());
    s.sign->Interact(s.player());
    EXPECT_FALSE(s.sign->isStoreOpen);
}

// The first calls run before any registry exists. The store then reads as closed and empty,
// lookups return null, and closing the store or the door does nothing.
TEST(StoreAccess, lookupsTolerateAMissingRegistryAndTheFirstOfTwoIdsWins) {
    GameTestWorld t;
    EXPECT_FALSE(Store::GetStoreStatus());
    EXPECT_TRUE(Store::IsStoreEmpty());
    EXPECT_EQ(Items::GetCollectable(1), nullptr);
    Store::CloseStore();
    Store::CloseDoor();
    Collectable& a = makeBoxTemplate(t, 4, "Phone", "Phone", 100.0f, 1);
    Collectable& b = makeBoxTemplate(t, 4, "Other Phone", "Phone", 90.0f, 1);
    makeRegistry(t, {&a, &b});
    t.step();
    EXPECT_EQ(Items::GetCollectable(4), &a);
    // Both boxes have id 4. The lookup by id finds the first, but the second still counts and can
    // be reached by its index; an index past the end gives null.
    EXPECT_EQ(Items::GetItemCount(), 2);
    EXPECT_EQ(Items::GetCollectableByIndex(1), &b);
    EXPECT_EQ(Items::GetCollectableByIndex(5), nullptr);
}

struct Entrance : GameTestWorld {
    Doors* doors = nullptr;
    Entrance() {
        doors = &interactable<Doors>("Entrance", {0, 0, 2});
        doors->leftDoor = object("Left", &doors->transform()).transform();
        doors->rightDoor = object("Right", &doors->transform()).transform();
        player();
        step();
    }
    // Turns the angle into a signed one, so a leaf that reads 240 degrees compares as -120.
    float yaw(const Ref<Transform>& leaf) { return math::deltaAngle(0.0f, leaf->localEulerAngles().y); }
};

// The doors stand at z = 2, so players at z = 0 and z = 4 are on opposite sides and the leaves
// swing in opposite directions. At z = 2 the player is on neither side, and the case fixes which
// way wins.
TEST(Doors, swingAwayFromThePlayerAndAPlayerInTheDoorPlaneCountsAsInFront) {
    struct Case {
        const char* name;
        Vec3 player;
        float left, right;
    };
    for (const Case& c : {Case{"behind", {0, 0, 0}, -120, 120}, Case{"in front", {0, 0, 4}, 120, -120},
                          Case{"in the plane", {3, 0, 2}, 120, -120}}) {
        SCOPED_TRACE(c.name);
        Entrance e;
        e.player().transform().setPosition(c.player);
        e.doors->Interact(e.player());
        e.run(1.1f);
        EXPECT_NEAR(e.yaw(e.doors->leftDoor), c.left, 0.5f);
        EXPECT_NEAR(e.yaw(e.doors->rightDoor), c.right, 0.5f);
        EXPECT_EQ(e.doors->promptText, "Close");
    }
}

// Once open, the entrance gives no prompt and a second Interact() leaves it open, so customers are
// not shut out by the player. Store::CloseDoor() swings the leaves back and restores the "Open"
// prompt.
TEST(Doors, theOpenEntranceIgnoresThePlayerAndOnlyCloseDoorShutsIt) {
    Entrance e;
    e.doors->Interact(e.player());
    e.run(1.1f);
    e.promptUi->HideText();
    e.doors->SetFocus(e.player());
    EXPECT_FALSE(e.promptShown());
    e.doors->Interact(e.player());
    EXPECT_TRUE(e.doors->isDoorOpen);
    Store::CloseDoor();
    e.run(1.1f);
    EXPECT_NEAR(e.yaw(e.doors->leftDoor), 0.0f, 0.5f);
    EXPECT_FALSE(e.doors->isDoorOpen);
    EXPECT_EQ(e.doors->promptText, "Open");
}

TEST(Door, aSingleDoorRestsAtNinetyAndOpensEitherWay) {
    GameTestWorld t;
    Door& door = t.interactable<Door>("Door", {0, 0, 2});
    door.door = t.object("Leaf", &door.transform()).transform();
    door.door->setLocalEulerAngles({0, 90, 0});
    t.player();
    t.step();
    door.Interact(t.player()); // player at the origin, leaf facing +X: in the plane, so 180
    t.run(1.1f);
    EXPECT_NEAR(math::deltaAngle(180.0f, door.door->localEulerAngles().y), 0.0f, 0.5f);
    // Unlike the entrance, a single door is closed by a second Interact(), and it returns to its
    // resting 90 degrees rather than to zero.
    door.Interact(t.player());
    t.run(1.1f);
    EXPECT_NEAR(door.door->localEulerAngles().y, 90.0f, 0.5f);
    EXPECT_EQ(door.promptText, "Open");
}

} // namespace

/*
 * Plays a chain of chores in which each step unlocks the next: the lever lights the store and
 * enables the basket, the basket lets trash be collected, and enough trash hands over to the
 * broom. The fixture wires all of it, so a test can start at any link by calling Interact
 * directly. Some effects come at once and others only when a movement ends, so the tests check
 * before and after letting time run. The player's isPicked flag and basket reference are the state
 * that basket and trash share.
 */
#include "GameTestWorld.h"

#include "cleaning/Basket.h"
#include "cleaning/Lever.h"
#include "cleaning/Trash.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace {

// The dirty store's chain: a lever, a basket behind it, trash on the floor and the broom after.
struct TrashFixture {
    // The broom's arrow and collider are left switched on here, so that the basket's first frame
    // can be seen to turn them off.
    GameTestWorld t;
    Interactor& player = t.player();
    Lever& lever = t.interactable<Lever>("Lever", {2, 0, 0});
    GameObject& handle = t.object("Handle", &lever.transform());
    GameObject& darkness = t.object("BoxVolume");
    GameObject& sparks = t.object("Sparks");
    GameObject& leverArrow = t.object("LeverArrow");
    GameObject& basketArrow = t.object("BasketArrow");
    Basket& basket = t.interactable<Basket>("Basket", {-2, 0, 0});
    GameObject& trashGroup = t.object("Trash");
    GameObject& cleaningTask = t.object("CleaningTask");
    GameObject& broom = t.object("Broom", nullptr, {5, 0, 5});
    GameObject& broomArrow = t.object("BroomArrow");
    BoxCollider& broomCollider = broom.addComponent<BoxCollider>();
    std::vector<Trash*> pieces;

    explicit TrashFixture(int pieceCount = 3) {
        // Without this the basket would fall while time runs, since there is no floor under it in
        // the fixture.
        basket.gameObject().addComponent<Rigidbody>().useGravity = false;
        // The basket starts out of reach, and the lever is what turns this collider on.
        basket.gameObject().getComponent<BoxCollider>()->setEnabled(false);
        basketArrow.setActive(false);
        cleaningTask.setActive(false);
        lever.promptText = "Turn On Lights";
        lever.lever = handle.transform();
        lever.arrow = leverArrow;
        lever.boxVolume = darkness;
        lever.basketCollider = *basket.gameObject().getComponent<BoxCollider>();
        lever.basketArrow = basketArrow;
        lever.sparkParticles = sparks;
        basket.promptText = "Pick Up Basket";
        // The target is one below the default of three pieces, so one piece is left over when the
        // basket is full.
        basket.targetCount = 2;
        basket.cleaningTask = cleaningTask;
        basket.arrow = basketArrow;
        basket.trash = trashGroup;
        basket.broomCollider = broomCollider;
        basket.broomArrow = broomArrow;
        for (int i = 0; i < pieceCount; ++i) {
            GameObject& piece =
                t.object("Piece" + std::to_string(i), &trashGroup.transform(), {float(i), 0, 2});
            // The pieces are plain objects and not built with t.interactable, so their layer is
            // set by hand.
            piece.setLayer(t.world.layers().nameToLayer(GameLayers::Interactable));
            Trash& trash = piece.addComponent<Trash>();
            trash.promptText = "Collect";
            pieces.push_back(&trash);
        }
        // The first frame must come after the wiring, because components act on these references
        // when they first run.
        t.step();
    }
};

TEST(Lever, turnsOnceThenLightsTheStoreAndOffersTheBasket) {
    TrashFixture f;
    f.lever.SetFocus(f.player);
    EXPECT_EQ(f.t.promptText(), "Turn On Lights");
    f.lever.Interact(f.player);
    EXPECT_TRUE(f.lever.isOn);
    // isOn changes in the same call, but the darkness goes only when the handle has finished
    // turning, within the 0.3 s below.
    EXPECT_TRUE(f.darkness.activeSelf()) << "the lights wait for the handle";
    f.t.run(0.3f);
    EXPECT_TRUE(sameRotation(f.handle.transform().localRotation(), Lever::kOnAngles));
    EXPECT_FALSE(f.darkness.activeSelf());
    EXPECT_FALSE(f.leverArrow.activeSelf());
    EXPECT_FALSE(f.sparks.activeSelf());
    EXPECT_TRUE(f.basketArrow.activeSelf());
    EXPECT_TRUE(f.basket.gameObject().getComponent<BoxCollider>()->enabled());
    EXPECT_EQ(f.t.instruction(), "Grab A Basket.");

    // The prompt from the first focus is still on screen. It is hidden first, so that a visible
    // prompt afterwards could only come from the second focus.
    f.t.promptUi->HideText();
    f.lever.SetFocus(f.player);
    EXPECT_FALSE(f.t.promptShown());
    // The handle is turned back by hand, because a second turn from the "on" position could not be
    // seen.
    f.handle.transform().setLocalEulerAngles({0, 0, 0});
    f.lever.Interact(f.player);
    f.t.run(0.3f);
    EXPECT_TRUE(sameRotation(f.handle.transform().localRotation(), {0, 0, 0})) << "used once only";
}

TEST(Basket, firstRunHidesTheBroomAndPickingUpCarriesIt) {
    TrashFixture f;
    EXPECT_FALSE(f.broomArrow.activeSelf());
    EXPECT_FALSE(f.broomCollider.enabled());
    f.basket.SetFocus(f.player);
    EXPECT_EQ(f.t.promptText(), "Pick Up Basket");
    f.basket.Interact(f.player);
    EXPECT_TRUE(f.player.isPicked);
    EXPECT_EQ(f.player.basket.get(), &f.basket);
    // A kinematic body is not moved by gravity or collisions, so the basket stays with the hand.
    EXPECT_TRUE(f.basket.rigBody->isKinematic);
    EXPECT_EQ(f.basket.transform().parent(), f.player.pickUpPoint.get());
    EXPECT_TRUE(sameRotation(f.basket.transform().localRotation(), Basket::kCarriedAngles));
    EXPECT_EQ(f.basket.gameObject().layer(), f.t.world.layers().nameToLayer(GameLayers::PickedObject));
    EXPECT_EQ(f.t.instruction(), "Collect Trash From Store.");
    // Parent, layer and rotation change at once, but the position travels to the hand and needs
    // this time to reach zero.
    f.t.run(0.3f);
    EXPECT_NEAR(glm::length(f.basket.transform().localPosition()), 0.0f, 1e-5f);
}

TEST(Basket, cannotBeTakenWhileSomethingElseIsCarried) {
    TrashFixture f;
    // Only the flag is set and nothing is really held, so the refusal must rest on isPicked alone.
    f.player.isPicked = true;
    f.basket.Interact(f.player);
    EXPECT_EQ(f.player.basket.get(), nullptr);
    EXPECT_EQ(f.basket.transform().parent(), nullptr);
}

TEST(Trash, withoutTheBasketAPieceDoesNothing) {
    TrashFixture f;
    f.pieces[0]->SetFocus(f.player);
    EXPECT_FALSE(f.t.promptShown());
    f.pieces[0]->Interact(f.player);
    // This is longer than a piece's jump takes, so a jump started by mistake would have ended and
    // hidden the piece by now.
    f.t.run(0.6f);
    EXPECT_TRUE(f.pieces[0]->gameObject().activeSelf());
    EXPECT_EQ(f.pieces[0]->transform().parent(), &f.trashGroup.transform());
}

TEST(Trash, piecesInQuickSuccessionEachCountWhenTheirOwnJumpEnds) {
    TrashFixture f;
    // A target of 10 keeps the basket from filling up and being destroyed during the test.
    f.basket.targetCount = 10;
    f.basket.Interact(f.player);
    f.pieces[0]->SetFocus(f.player);
    EXPECT_EQ(f.t.promptText(), "Collect");
    f.pieces[0]->Interact(f.player);
    EXPECT_TRUE(f.player.isPicked) << "trash leaves the hands as they are";
    f.t.run(0.2f);
    f.pieces[1]->Interact(f.player);
    EXPECT_EQ(f.basket.pickedTrashCount, 0);
    // Piece 0 is now 0.55 s into its jump and counted, while piece 1 is only 0.35 s in. A further
    // 0.2 s brings piece 1 to 0.55 s as well, so each piece must keep its own time.
    f.t.run(0.35f);
    EXPECT_EQ(f.basket.pickedTrashCount, 1);
    EXPECT_FALSE(f.pieces[0]->gameObject().activeSelf());
    EXPECT_TRUE(f.pieces[1]->gameObject().activeSelf());
    f.t.run(0.2f);
    EXPECT_EQ(f.basket.pickedTrashCount, 2);
}

TEST(Trash, theTargetPieceHandsOverToTheBroomAndLateJumpsAreNotCounted) {
    TrashFixture f(3);
    // The fixture's plain reference would dangle once the basket is destroyed. The Ref turns false
    // instead, so it is the only way to ask about the basket after that.
    Ref<Basket> basket = f.basket;
    f.basket.Interact(f.player);
    // The pieces start 0.1 s apart, so the second reaches the target of 2 before the third can
    // count. The third jump must then finish without a basket to report to.
    for (Trash* piece : f.pieces) {
        piece->Interact(f.player);
        f.t.run(0.1f);
    }
    f.t.run(0.45f); // the first two have landed, the third is still in the air
    EXPECT_FALSE(basket) << "destroyed at its target";
    EXPECT_FALSE(f.trashGroup.activeSelf());
    EXPECT_TRUE(f.cleaningTask.activeSelf());
    EXPECT_FALSE(f.player.isPicked);
    EXPECT_EQ(f.player.basket.get(), nullptr);
    EXPECT_TRUE(f.broomArrow.activeSelf());
    EXPECT_TRUE(f.broomCollider.enabled());
    EXPECT_EQ(f.t.instruction(), "Pick Up Broom.");
    f.t.run(0.3f);
    EXPECT_FALSE(f.pieces[2]->gameObject().activeSelf()) << "hidden without being counted";
}

} // namespace

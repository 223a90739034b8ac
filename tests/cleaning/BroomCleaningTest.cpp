#include "GameTestWorld.h"

#include "cleaning/BroomCleaning.h"
#include "cleaning/CleanDustPart.h"
#include "cleaning/StainMaker.h"
#include "cleaning/StainsSwept.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/input/VirtualControls.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

namespace {

// A broom held above the floor with its ray pointing straight down, and stains to scrub.
struct BroomFixture {
    // Members are initialised in the order they are declared and each uses earlier ones: the world
    // must come first, the holder before the broom, the broom before its ray point and components.
    GameTestWorld t;
    Interactor& player = t.player();
    GameObject& holder = t.object("BroomHolder", nullptr, {0, 1, 0});
    GameObject& broomObject = t.object("Broom", &holder.transform(), {0, 1, 0});
    GameObject& rayPoint = t.object("RayOrigin", &broomObject.transform(), {0, 1, 0});
    GameObject& button = t.object("CleanButton");
    GameObject& congrats = t.object("Congrats");
    GameObject& arrow = t.object("BroomArrow");
    BroomCleaning& broom = broomObject.addComponent<BroomCleaning>();
    Animator& anim = broomObject.addComponent<Animator>();
    AudioSource& sound = broomObject.addComponent<AudioSource>();

    BroomFixture() {
        rayPoint.transform().setForward({0, -1, 0});
        button.setActive(false);
        congrats.setActive(false);
        // Switched off at the start, so that finding it enabled later proves that scrubbing turned
        // it on.
        anim.setEnabled(false);
        ClipSynth scrub(0.5f, true);
        scrub.noise(0.0f, 0.5f, 0.5f, 0.4f);
        sound.clip = scrub.finish("scrub");
        // A looped clip does not run out by itself, so when a test finds it silent the broom has
        // stopped it.
        sound.loop = true;
        broom.rayOrigin = rayPoint.transform();
        broom.layerMask = Layers::mask(t.world.layers().nameToLayer(GameLayers::Stain));
        broom.button = button;
        broom.congratsPanel = congrats;
        broom.broomArrow = arrow;
        broom.promptText = "Pick Up Broom";
        broom.radius = 1.0f;             // the whole stain at once
        broom.alphaDecreaseRate = 60.0f; // gone in one frame of 1/60 s
    }

    // An opaque 8 × 8 stain centred under (x, z).
    GameObject& stain(const std::string& name, float x, float z, Color32 fill = {60, 40, 20, 255}) {
        return makeStain(t.world, name, nullptr, {x, 0.0f, z}, 1.0f, 0.0f,
                         std::make_shared<Texture2D>(8, 8, fill));
    }
    // Sets place and direction in world terms each time, because a picked-up holder is tilted and
    // takes the ray point with it.
    void aimAt(float x, float z) {
        rayPoint.transform().setPosition({x, 1.0f, z});
        rayPoint.transform().setForward({0, -1, 0});
    }
    // The press lasts over all following frames until releaseClean, so one call covers several
    // stains.
    void holdClean() { t.world.system<VirtualControls>().press(BroomCleaning::kCleanButton); }
    void releaseClean() { t.world.system<VirtualControls>().release(BroomCleaning::kCleanButton); }
    // Looks up the texture through the renderer on each call: after the first hit that is the
    // broom's copy, no longer the one the stain was made with.
    const Texture2D& shown(GameObject& stain) {
        return *stain.getComponent<MeshRenderer>()->material().mainTexture();
    }
};

TEST(BroomCleaning, theFirstHitCopiesTheStainOnceAndScrubbingPersistsFromStainToStainAndBack) {
    BroomFixture f;
    GameObject& a = f.stain("StainA", 0, 0);
    GameObject& b = f.stain("StainB", 3, 0);
    // Taken before the first frame, since the hit swaps the texture on the renderer.
    const Texture2D* original = a.getComponent<MeshRenderer>()->material().mainTexture().get();
    // Slow enough that the pixels keep some alpha, which leaves room for a further drop after the
    // return to the first stain.
    f.broom.alphaDecreaseRate = 0.6f; // a tenth of full alpha a frame
    f.broom.radius = 0.2f;
    f.t.step();
    EXPECT_TRUE(f.button.activeSelf()) << "the ray works before the broom is picked up";
    const Texture2D* copy = f.broom.runtimeTexture.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(&f.shown(a), copy);
    EXPECT_NEAR(f.broom.hitTextureCoord.x, 0.5f, 1e-3f);

    f.holdClean();
    f.t.step(3);
    // Pixel (4, 4) lies under the hit: texture coordinate 0.5 times 8 pixels is 4.
    const uint8_t scrubbedA = f.shown(a).getPixel(4, 4).a;
    EXPECT_LT(scrubbedA, 255);
    f.aimAt(3, 0);
    f.t.step(2);
    EXPECT_EQ(f.broom.currentMeshRenderer.get(), b.getComponent<MeshRenderer>());
    f.aimAt(0, 0);
    f.t.step();
    EXPECT_EQ(f.broom.runtimeTexture.get(), copy) << "the earlier copy comes back";
    // Compared with the earlier value and not with 255: a fresh copy would have lost only one
    // frame of alpha here, less than the three frames before, and would fail.
    EXPECT_LT(f.shown(a).getPixel(4, 4).a, scrubbedA);
    EXPECT_LT(f.shown(b).getPixel(4, 4).a, 255);
}

TEST(BroomCleaning, whenTheRayStopsHittingHoldingCleanGoesOnErasingAtTheLastPoint) {
    BroomFixture f;
    GameObject& a = f.stain("StainA", 0, 0);
    f.broom.alphaDecreaseRate = 0.6f;
    f.broom.radius = 0.2f;
    f.t.step();
    f.aimAt(10, 10); // nothing below
    // Pressed only after the ray has left the stain, so whatever is erased below was erased
    // without a hit.
    f.holdClean();
    f.t.step(2);
    EXPECT_EQ(f.broom.currentMeshRenderer.get(), a.getComponent<MeshRenderer>());
    EXPECT_LT(f.shown(a).getPixel(4, 4).a, 255);
    // The radius of 0.2 covers 1.6 of the 8 pixels, far too little to reach the corner from the
    // centre.
    EXPECT_EQ(f.shown(a).getPixel(0, 0).a, 255) << "only around the last hit point";
}

TEST(BroomCleaning, alreadyClearPixelsCountTowardSeventyPercent) {
    BroomFixture f;
    // 6 of 8 rows clear from the start: scrubbing a small patch is enough.
    Texture2D mostlyClear(8, 8, {0, 0, 0, 0});
    // Two rows of 8 make 16 dirty pixels. The other 48 of 64 are 75 percent, so the limit is
    // already passed once clear pixels are counted.
    for (int x = 0; x < 8; ++x)
        mostlyClear.setPixel(x, 7, {0, 0, 0, 255}), mostlyClear.setPixel(x, 6, {0, 0, 0, 255});
    makeStain(f.t.world, "Faint", nullptr, {0, 0, 0}, 1.0f, 0.0f, std::make_shared<Texture2D>(mostlyClear));
    f.broom.radius = 0.25f; // 2 pixels: clears 5 of the 16 dirty pixels at (4, 7)
    f.t.step();
    // The stain is one unit wide, so 0.45 is 3.6 pixels from the centre: 4 + 3.6 = 7.6 falls in
    // row 7, one of the dirty rows.
    f.aimAt(0.0f, 0.45f);
    f.holdClean();
    f.t.step();
    EXPECT_GE(f.broom.ComputeProgress(f.broom.runtimeTexture.get()), 70.0f);
    EXPECT_EQ(f.broom.names, std::vector<std::string>{"Faint"});
}

TEST(BroomCleaning, stainsCountOncePerNameAndTenDifferentNamesPutTheBroomAway) {
    BroomFixture f;
    f.broom.Interact(f.player);
    // The holder glides to the hand during this time. Aiming earlier would let the rest of the
    // glide carry the ray point off its target.
    f.t.run(0.3f);
    f.holdClean();
    // Two stains with one name, scrubbed one after the other, then scrubbed again.
    for (float x : {0.0f, 3.0f, 0.0f}) {
        // Each pass lays a new stain, the third on the spot of the first. All share one name and
        // so give a single entry.
        f.stain("Twin", x, 0).transform();
        f.aimAt(x, 0);
        f.t.step(2);
    }
    EXPECT_EQ(f.broom.names, std::vector<std::string>{"Twin"});
    // Eight new names, Stain1 to Stain8, join Twin to make nine, one short of completion. Steps of
    // 3 units keep the stains clear of each other, and z = 5 keeps them clear of the twins.
    for (int i = 1; i < 9; ++i) {
        f.stain("Stain" + std::to_string(i), float(i) * 3.0f, 5.0f);
        f.aimAt(float(i) * 3.0f, 5.0f);
        f.t.step(2);
    }
    EXPECT_EQ(f.broom.names.size(), 9u);
    EXPECT_FALSE(f.congrats.activeSelf()) << "the count must exceed nine";
    EXPECT_TRUE(f.broomObject.activeSelf());

    f.stain("Stain9", 30.0f, 5.0f);
    f.aimAt(30.0f, 5.0f);
    f.t.step(2);
    EXPECT_TRUE(f.congrats.activeSelf());
    EXPECT_EQ(f.t.instruction(), "Go To Checkout Counter And Open Laptop.");
    EXPECT_FALSE(f.holder.activeSelf());
    EXPECT_FALSE(f.broomObject.activeSelf());
    EXPECT_FALSE(f.button.activeSelf());
    EXPECT_FALSE(f.player.isPicked);
    EXPECT_TRUE(f.player.targetImage ? f.player.targetImage->activeSelf() : true);
    EXPECT_TRUE(f.t.controls->activeSelf());
    EXPECT_EQ(f.player.broomCleaning.get(), &f.broom) << "the interactor keeps pointing at the broom";
}

TEST(StainsSwept, theWellDonePanelFadesWhatIsLeftOfTheStainsFromTheFloor) {
    BroomFixture f;
    GameObject& stains = f.t.object("Stains");
    StainsSwept& swept = f.congrats.addComponent<StainsSwept>();
    swept.stains = stains;
    std::vector<GameObject*> all;
    for (int i = 0; i < 12; ++i)
        all.push_back(&makeStain(f.t.world, "Stain" + std::to_string(i), &stains.transform(),
                                 {float(i) * 3.0f, 0.0f, 0.0f}, 1.0f, 0.0f,
                                 std::make_shared<Texture2D>(8, 8, Color32{60, 40, 20, 255})));
    f.broom.Interact(f.player);
    f.t.run(0.3f);
    f.holdClean();
    for (int i = 0; i < 10; ++i) { // the last two are never reached
        f.aimAt(float(i) * 3.0f, 0.0f);
        f.t.step(2);
    }
    ASSERT_TRUE(f.congrats.activeSelf());
    const Material& untouched = all.back()->getComponent<MeshRenderer>()->material();
    f.t.run(swept.fadeSeconds * 0.5f);
    EXPECT_GT(untouched.color().a, 0.1f);
    EXPECT_LT(untouched.color().a, 0.9f) << "fading";
    f.t.run(swept.fadeSeconds);
    EXPECT_FALSE(stains.activeSelf()) << "no stain left on the clean floor";
}

TEST(StainsSwept, thePanelClosedBeforeTheFadeEndsStillLeavesNoStain) {
    BroomFixture f;
    GameObject& stains = f.t.object("Stains");
    f.stain("Stain", 0.0f, 0.0f).transform().setParent(&stains.transform());
    f.congrats.addComponent<StainsSwept>().stains = stains;
    f.congrats.setActive(true);
    f.t.step();
    f.congrats.setActive(false);
    EXPECT_FALSE(stains.activeSelf());
}

TEST(BroomCleaning, pickingUpCarriesTheHolderAtThePickUpPointOnThePickedLayer) {
    BroomFixture f;
    f.t.step();
    f.broom.SetFocus(f.player);
    EXPECT_EQ(f.t.promptText(), "Pick Up Broom");
    f.broom.Interact(f.player);
    EXPECT_TRUE(f.player.isPicked);
    EXPECT_EQ(f.player.broomCleaning.get(), &f.broom);
    EXPECT_FALSE(f.arrow.activeSelf());
    EXPECT_TRUE(f.button.activeSelf());
    EXPECT_EQ(f.holder.transform().parent(), f.player.pickUpPoint.get());
    EXPECT_TRUE(sameRotation(f.holder.transform().localRotation(), {-64.0f, 0.0f, 0.0f}));
    const int picked = f.t.world.layers().nameToLayer(GameLayers::PickedObject);
    EXPECT_EQ(f.broomObject.layer(), picked);
    // The ray point is a child of the broom: the layer change has to reach the children too.
    EXPECT_EQ(f.rayPoint.layer(), picked);
    EXPECT_EQ(f.t.instruction(), "Clean All The Stains From The Floor.");
    f.t.run(0.3f);
    EXPECT_NEAR(glm::length(f.holder.transform().localPosition()), 0.0f, 1e-5f);

    // Hands full: a second use and the prompt change nothing.
    f.t.promptUi->HideText();
    f.broom.SetFocus(f.player);
    EXPECT_FALSE(f.t.promptShown());
    // Cleared so that a second pick-up would show itself by setting the pointer again.
    f.player.broomCleaning.reset();
    f.broom.Interact(f.player);
    EXPECT_EQ(f.player.broomCleaning.get(), nullptr);
}

TEST(BroomCleaning, aMissingPickedLayerIsLoggedAndThePickUpGoesOn) {
    BroomFixture f;
    // Gives the layer's number another name, so looking up PickedObject finds nothing and the
    // broom keeps its old layer.
    f.t.world.layers().define("Renamed", f.t.world.layers().nameToLayer(GameLayers::PickedObject));
    f.t.step();
    const int before = f.broomObject.layer();
    f.broom.Interact(f.player);
    EXPECT_EQ(f.broomObject.layer(), before);
    EXPECT_TRUE(Log::contains("Layer not found: PickedObject"));
    EXPECT_TRUE(f.player.isPicked);
}

TEST(BroomCleaning, releasingCleanStopsTheAnimationAtOnceAndTheSoundATenthOfASecondLater) {
    BroomFixture f;
    f.stain("StainA", 0, 0);
    // Keeps the stain far from finished during the few frames of this test, so that the release is
    // what stops the broom.
    f.broom.alphaDecreaseRate = 0.1f;
    f.t.step();
    f.holdClean();
    f.t.step();
    EXPECT_TRUE(f.anim.enabled());
    EXPECT_TRUE(f.sound.isPlaying());
    f.releaseClean();
    f.t.step();
    EXPECT_FALSE(f.anim.enabled());
    EXPECT_TRUE(f.sound.isPlaying());
    f.t.run(0.05f);
    EXPECT_TRUE(f.sound.isPlaying());
    // Together 0.05 s and 0.07 s make 0.12 s after the release frame, past the delay of 0.1 s.
    f.t.run(0.07f);
    EXPECT_FALSE(f.sound.isPlaying());
    EXPECT_NEAR(f.broomObject.transform().localPosition().z, BroomCleaning::kRestLocalZ, 1e-5f);
}

TEST(BroomCleaning, aStainWithoutAPlainTextureOrMeshIsNotScrubbed) {
    BroomFixture f;
    GameObject& flat = f.stain("Flat", 0, 0);
    // Removed before the first frame, because a hit would already have made a copy to scrub.
    flat.getComponent<MeshRenderer>()->material().setMainTexture(nullptr);
    f.t.step();
    f.holdClean();
    f.t.step(2);
    EXPECT_EQ(f.broom.runtimeTexture, nullptr);
    EXPECT_TRUE(f.broom.names.empty());
}

TEST(CleanDustPart, withTheBroomCarriedItSwitchesToItsCameraAndLaysTheBroomOnItself) {
    BroomFixture f;
    CleanDustPart& part = f.t.interactable<CleanDustPart>("FloorPart", {0, 0, 2});
    GameObject& cam = f.t.object("CleaningCam", &part.transform());
    cam.setActive(false);
    part.promptText = "Clean Floor";
    part.broomCleaning = f.broom;
    part.cleaningCam = cam;
    // A deliberately different value: the first frame must replace it with the constant.
    part.broomStartPos = {9, 9, 9};
    f.t.step();
    EXPECT_EQ(part.broomStartPos, CleanDustPart::kBroomStartPos);

    part.SetFocus(f.player);
    EXPECT_FALSE(f.t.promptShown()) << "no broom yet";
    part.Interact(f.player);
    EXPECT_TRUE(f.player.gameObject().activeSelf());

    // From here the player carries the broom, the condition that made the two calls above do
    // nothing.
    f.broom.Interact(f.player);
    part.SetFocus(f.player);
    EXPECT_EQ(f.t.promptText(), "Clean Floor");
    part.Interact(f.player);
    EXPECT_FALSE(f.player.gameObject().activeSelf());
    EXPECT_FALSE(f.t.controls->activeSelf());
    EXPECT_TRUE(cam.activeSelf());
    EXPECT_EQ(f.broomObject.transform().parent(), &part.transform());
    EXPECT_EQ(f.broomObject.transform().localPosition(), CleanDustPart::kBroomStartPos);
    EXPECT_EQ(part.GetInteracctor(), &f.player);

    // The broom's completion brings the player back and puts the part away with the broom.
    f.broom.names = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    f.broom.CheckCleaningCompletion();
    EXPECT_TRUE(f.player.gameObject().activeSelf());
    EXPECT_TRUE(f.t.controls->activeSelf());
    EXPECT_FALSE(part.gameObject().activeSelf());

    part.Cleaned(true);
    part.gameObject().setActive(true);
    // Hides the prompt left from the earlier focus, so that only the next call could show one.
    f.t.promptUi->HideText();
    part.SetFocus(f.player);
    EXPECT_FALSE(f.t.promptShown());
}

} // namespace

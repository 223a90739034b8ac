/*
 * Checks that erasing only inside the brush's box, with a running count of clear pixels, gives bit
 * for bit what a scan of the whole texture gives. Two canvases start from one source and take the
 * same strokes in the same order, because each erase builds on the alpha left by the one before.
 * Further tests fix the rules for edges, radius zero, upload marks and very slow scrubbing. The
 * last one checks that generated stains depend only on their seed, shape and size.
 */
#include "cleaning/StainCanvas.h"
#include "cleaning/StainMaker.h"
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// A stain whose left quarter is already clear, the rest at varied alpha.
Texture2D fixtureStain(int w, int h) {
    // The remainder is taken before 40 is added, so the dirt has alpha 40 to 239: never clear at
    // the start and never fully opaque.
    Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.setPixel(x, y, {90, 70, 40, uint8_t(x < w / 4 ? 0 : 40 + (x * 7 + y * 13) % 200)});
    return t;
}

// The floats are compared as bytes because == treats 0.0 and -0.0 as equal. The sizes are asserted
// first, since memcmp would otherwise read past the shorter buffer. The running count of one
// canvas is held against the full scan of the other, and then against its own.
void expectSameBits(const StainCanvas& a, const StainCanvas& b) {
    ASSERT_EQ(a.alpha().size(), b.alpha().size());
    EXPECT_EQ(std::memcmp(a.alpha().data(), b.alpha().data(), a.alpha().size() * sizeof(float)), 0);
    EXPECT_TRUE(a.texture()->getPixels() == b.texture()->getPixels());
    const float pa = a.progress(), pb = b.progressFullScan();
    EXPECT_EQ(std::memcmp(&pa, &pb, sizeof pa), 0) << pa << " vs " << pb;
    EXPECT_EQ(a.progress(), a.progressFullScan());
}

struct Stroke {
    const char* what;
    Vec2 uv;
    float radius;
    float amount;
};

TEST(StainCanvas, brushBoxAndRunningCountGiveExactlyTheFullScanResult) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The strokes mix ordinary brushes with input that must change nothing or must not break the
    // box. Turning a float such as 1e30, infinity or NaN into an int is undefined in C++, so the
    // box has to be limited before it is converted.
    const Stroke strokes[] = {
        {"centre", {0.5f, 0.5f}, 0.1f, 0.004f},
        {"off-grid centre", {0.3137f, 0.771f}, 0.13f, 0.05f},
        {"left edge", {0.0f, 0.5f}, 0.2f, 0.3f},
        {"corner past the edge", {1.04f, -0.02f}, 0.15f, 0.5f},
        {"entirely outside", {1.8f, 0.5f}, 0.1f, 1.0f},
        {"radius zero on a pixel", {10.0f / 40.0f, 7.0f / 24.0f}, 0.0f, 0.7f},
        {"radius zero between pixels", {0.2571f, 0.333f}, 0.0f, 0.7f},
        {"non-square height", {0.5f, 0.95f}, 0.3f, 0.02f},
        {"nan centre", {nan, 0.5f}, 0.1f, 1.0f},
        {"negative radius", {0.5f, 0.5f}, -0.1f, 1.0f},
        {"negative amount", {0.5f, 0.5f}, 0.1f, -1.0f},
        {"huge radius", {0.5f, 0.5f}, 1e30f, 0.01f},
        {"infinite radius", {0.5f, 0.5f}, inf, 0.01f},
        {"whole amount", {0.6f, 0.4f}, 0.25f, 1.0f},
    };
    const Texture2D source = fixtureStain(40, 24);
    StainCanvas incremental(source), reference(source);
    // Later rounds meet pixels that earlier strokes have already worn down or cleared. A running
    // count that took a cleared pixel twice would show up there.
    for (int frame = 0; frame < 3; ++frame) {
        for (const Stroke& s : strokes) {
            SCOPED_TRACE(s.what);
            incremental.erase(s.uv, s.radius, s.amount);
            reference.eraseFullScan(s.uv, s.radius, s.amount);
            expectSameBits(incremental, reference);
        }
    }
}

TEST(StainCanvas, generatedStainsScrubbedAlongAPathMatchTheFullScan) {
    for (StainShape shape : {StainShape::Blot, StainShape::Smear, StainShape::Splash, StainShape::Ring}) {
        const auto source = makeStainTexture(7, shape, 64);
        StainCanvas incremental(*source), reference(*source);
        // The path covers u from 0.1 to 0.9 and v from 0.15 to 0.85, and each frame erases up to
        // 0.05 alpha. The canvases are compared only at the end, so a small difference in any
        // frame has 240 frames to build up.
        for (int frame = 0; frame < 240; ++frame) {
            const Vec2 uv{0.5f + 0.4f * std::cos(float(frame) * 0.05f),
                          0.5f + 0.35f * std::sin(float(frame) * 0.08f)};
            incremental.erase(uv, 0.1f, 1.0f / 60.0f * 3.0f);
            reference.eraseFullScan(uv, 0.1f, 1.0f / 60.0f * 3.0f);
        }
        expectSameBits(incremental, reference);
        EXPECT_GT(incremental.progress(), 0.0f);
    }
}

TEST(StainCanvas, alreadyClearPixelsCountFromTheStart) {
    const StainCanvas canvas(fixtureStain(40, 24));
    // The clear quarter is 10 of 40 columns, and progress is a percentage, so it starts at 25
    // without any erasing.
    EXPECT_FLOAT_EQ(canvas.progress(), 25.0f);
    EXPECT_EQ(canvas.transparentPixels(), 10 * 24);
}

TEST(StainCanvas, radiusZeroErasesAtMostThePixelAtTheCentre) {
    Texture2D opaque(8, 8, {0, 0, 0, 255});
    StainCanvas onPixel(opaque);
    // Pixel x sits at u = x / width, with no half-pixel shift, so 3/8 and 5/8 hit pixel (3, 5)
    // exactly. At 3.5/8 the centre lies halfway between two pixels, no pixel is at distance zero,
    // and the returned box is empty.
    EXPECT_EQ(onPixel.erase({3.0f / 8.0f, 5.0f / 8.0f}, 0.0f, 1.0f).width, 1);
    EXPECT_EQ(onPixel.transparentPixels(), 1);
    EXPECT_EQ(onPixel.texture()->getPixel(3, 5).a, 0);

    StainCanvas between(opaque);
    EXPECT_TRUE(between.erase({3.5f / 8.0f, 5.0f / 8.0f}, 0.0f, 1.0f).empty());
    EXPECT_EQ(between.transparentPixels(), 0);
}

TEST(StainCanvas, aBrushAtTheEdgeChangesOnlyPixelsInsideTheTextureAndMarksOnlyThemForUpload) {
    StainCanvas canvas(Texture2D(32, 32, {0, 0, 0, 255}));
    // A new texture may be marked for upload as a whole. Clearing the marks first means the box
    // read below comes from the erase alone.
    canvas.texture()->markUploaded();
    // The centre falls on (32, 32), one past the last pixel. Column 25 on row 31 is √50 ≈ 7.1 away
    // and is erased, while column 24 is √65 ≈ 8.1 away and is not. That leaves columns and rows 25
    // to 31, seven of each.
    const PixelRect changed = canvas.erase({1.0f, 1.0f}, 0.25f, 1.0f); // radius 8 pixels at the corner
    EXPECT_EQ(changed.x, 25);
    EXPECT_EQ(changed.y, 25);
    EXPECT_EQ(changed.width, 7);
    EXPECT_EQ(changed.height, 7);
    int x = 0, y = 0, w = 0, h = 0;
    canvas.texture()->dirtyRect(x, y, w, h);
    EXPECT_FALSE(canvas.texture()->dirtyWhole());
    EXPECT_EQ(std::make_tuple(x, y, w, h), std::make_tuple(25, 25, 7, 7));
    EXPECT_EQ(canvas.texture()->getPixel(31, 31).a, 0);
    EXPECT_EQ(canvas.texture()->getPixel(24, 31).a, 255);
}

TEST(StainCanvas, aSlowScrubAtSixtyFramesASecondStillWearsTheStainAway) {
    // 0.1 alpha a second at 1/60 s is under half an 8-bit step per frame.
    StainCanvas canvas(Texture2D(4, 4, {0, 0, 0, 255}));
    // Alpha must be kept as a float between frames, because rounding to 8 bits every frame would
    // undo each small step. 300 frames take off 0.5, which leaves about 128 of 255. The next 360
    // bring the sum to 1.1, enough to reach zero.
    for (int frame = 0; frame < 60 * 5; ++frame)
        canvas.erase({0.5f, 0.5f}, 0.1f, 0.1f / 60.0f);
    EXPECT_NEAR(canvas.texture()->getPixel(2, 2).a, 128, 1);
    for (int frame = 0; frame < 60 * 6; ++frame)
        canvas.erase({0.5f, 0.5f}, 0.1f, 0.1f / 60.0f);
    EXPECT_EQ(canvas.texture()->getPixel(2, 2).a, 0);
    // The radius is 0.1 · 4 = 0.4 pixels, so only pixel (2, 2) under the centre is touched.
    EXPECT_EQ(canvas.transparentPixels(), 1);
    EXPECT_EQ(canvas.texture()->getPixel(2, 2).r, 0);
}

TEST(StainMaker, theSameSeedGivesTheSamePixelsAndShapesDiffer) {
    const auto a = makeStainTexture(3, StainShape::Blot, 64), b = makeStainTexture(3, StainShape::Blot, 64);
    EXPECT_TRUE(a->getPixels() == b->getPixels());
    // One input changes at a time, first the seed and then the shape, so each must affect the
    // pixels by itself.
    EXPECT_FALSE(a->getPixels() == makeStainTexture(4, StainShape::Blot, 64)->getPixels());
    EXPECT_FALSE(a->getPixels() == makeStainTexture(3, StainShape::Ring, 64)->getPixels());
    // Semi-transparent with a soft edge: most of the square is dirt, none of it fully opaque.
    const StainCanvas canvas(*a);
    EXPECT_LT(canvas.progress(), 40.0f);
    for (const Color32& p : a->getPixels())
        EXPECT_LT(p.a, 255);
}

} // namespace

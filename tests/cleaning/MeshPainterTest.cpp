#include "GameTestWorld.h"

#include "cleaning/MeshPainter.h"
#include "platform/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A 2 × 2 floor below a camera looking straight down, painted where the pointer is held.
struct PainterFixture {
    GameTestWorld t;
    GameObject& floor = t.object("Canvas");
    GameObject& eye = t.object("Eye", nullptr, {0, 3, 0});
    Camera& camera = eye.addComponent<Camera>();
    MeshPainter* painter = nullptr;
    std::shared_ptr<Material> brush = std::make_shared<Material>();

    PainterFixture() {
        // The tiny z part keeps the view from being exactly parallel to the up axis, where the
        // roll of a look direction is undefined.
        eye.transform().setForward({0, -1, 0.0001f});
        const MeshData plane = primitives::plane(Vec2(2.0f));
        floor.addComponent<MeshFilter>().sharedMesh = std::make_shared<Mesh>(plane);
        floor.addComponent<MeshRenderer>();
        floor.addComponent<MeshCollider>().setMesh(plane);
        painter = &floor.addComponent<MeshPainter>();
        painter->mainCamera = camera;
        painter->paintTexture = std::make_shared<RenderTexture>(32, 32, false);
        // The canvas starts white so that a stamp of pure blue can be told from untouched pixels.
        painter->paintTexture->fill({255, 255, 255, 255});
        painter->paintMaterial = brush;
        painter->brushTexture = std::make_shared<Texture2D>(4, 4, Color32{255, 255, 255, 255});
        painter->paintColor = {0, 0, 1, 1};
        painter->brushSize = 0.25f;
    }
    Vec2 screenCentre() { return t.world.system<Screen>().size() * 0.5f; }
    // White also has b = 255, so it is the red channel at 0 that marks a pixel as painted.
    int bluePixels() const {
        int n = 0;
        for (const Color32& p : painter->paintTexture->getPixels())
            n += p.b == 255 && p.r == 0 ? 1 : 0;
        return n;
    }
};

// No pointer is pressed here, so these values must come from the first frame and not from a
// stroke.
TEST(MeshPainter, firstRunSetsTheBrushMaterialsShaderValues) {
    PainterFixture f;
    f.t.step();
    EXPECT_EQ(f.brush->getTexture("_BrushTex"), f.painter->brushTexture);
    EXPECT_EQ(f.brush->getColor("_PaintColor"), (Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(f.brush->getFloat("_BrushSize"), 0.25f);
}

TEST(MeshPainter, holdingThePointerStampsTheBrushAtTheTouchedTextureCoordinate) {
    PainterFixture f;
    f.t.step();
    f.t.world.system<Input>().injectPointerButton(f.screenCentre(), true);
    f.t.step();
    // A quarter of the width square, centred: 8 × 8 pixels around (16, 16).
    EXPECT_EQ(f.bluePixels(), 64);
    EXPECT_EQ(f.painter->paintTexture->getPixel(16, 16), (Color32{0, 0, 255, 255}));
    // The stamp reaches about 4 pixels from (16, 16), so (3, 3) lies well outside it and must keep
    // the white fill.
    EXPECT_EQ(f.painter->paintTexture->getPixel(3, 3), (Color32{255, 255, 255, 255}));
    // The brush position is given in texture coordinates from 0 to 1, not in pixels, so the middle
    // of the floor is (0.5, 0.5).
    const Vec4 at = f.brush->getVector("_BrushPosition");
    EXPECT_NEAR(at.x, 0.5f, 0.01f);
    EXPECT_NEAR(at.y, 0.5f, 0.01f);
    EXPECT_EQ(f.floor.getComponent<MeshRenderer>()->material().getTexture("_PaintTex"),
              std::static_pointer_cast<Texture2D>(f.painter->paintTexture));

    f.t.world.system<Input>().injectPointerButton(f.screenCentre(), false);
    // The earlier stamp is wiped after the release, so any blue found later must come from one of
    // the next two frames.
    f.painter->paintTexture->fill({255, 255, 255, 255});
    f.t.step(2);
    EXPECT_EQ(f.bluePixels(), 0) << "released: no paint";
}

TEST(MeshPainter, aMissOrAColliderThatIsNoMeshPaintsNothingButStillShowsThePaint) {
    PainterFixture f;
    f.eye.transform().setForward({0, 1, 0}); // at the sky
    f.t.step();
    // Paint is called directly, so no held pointer is needed. The ray finds nothing, yet the
    // renderer must still be given the paint texture.
    f.painter->Paint();
    EXPECT_EQ(f.bluePixels(), 0);
    EXPECT_NE(f.floor.getComponent<MeshRenderer>()->material().getTexture("_PaintTex"), nullptr);
}

// The point (0.25, 0, 0.5) lies over both the triangle at y = 0 and the one at y = 1. The lower
// one comes first in the index list and gives 0.25 · (0, 0) + 0.25 · (1, 0) + 0.5 · (0, 1) =
// (0.25, 0.5). The upper one would give (0.5, 0.5), so u tells which was used. Comparisons with
// NaN are false, so the inside test must be written in a way that turns the degenerate triangle
// down.
TEST(MeshPainter, theFirstTriangleWhoseProjectionHoldsThePointGivesTheCoordinate) {
    MeshData mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {5, 0, 5}, {5, 0, 5},
                      {5, 0, 5}, {0, 1, 0}, {1, 1, 0}, {0, 1, 1}};
    mesh.uvs = {{0, 0}, {1, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    // A degenerate triangle first (its weights are NaN), then two stacked ones.
    mesh.indices = {3, 4, 5, 0, 1, 2, 6, 7, 8};
    GameTestWorld t;
    MeshCollider& collider = t.object("Mesh").addComponent<MeshCollider>();
    ASSERT_TRUE(collider.setMesh(mesh));
    RaycastHit hit;
    hit.point = {0.25f, 0.0f, 0.5f};
    // Starts at a value no coordinate here can have, so an output left unwritten would be noticed.
    Vec2 uv{9.0f};
    ASSERT_TRUE(MeshPainter::GetUVCoordinates(hit, &collider, uv));
    EXPECT_NEAR(uv.x, 0.25f, 1e-5f);
    EXPECT_NEAR(uv.y, 0.5f, 1e-5f);

    // The weights of the second and third corners are 0.9 each, which leaves 1 - 1.8 = -0.8 for
    // the first. A miss also writes zero into the output.
    hit.point = {0.9f, 0.0f, 0.9f}; // outside both
    EXPECT_FALSE(MeshPainter::GetUVCoordinates(hit, &collider, uv));
    EXPECT_EQ(uv, Vec2(0.0f));
    EXPECT_FALSE(MeshPainter::GetUVCoordinates(hit, nullptr, uv));

    // The weights come back in corner order and add up to 1: the first is 1 - 0.25 - 0.5 = 0.25.
    const Vec3 w = MeshPainter::BarycentricCoordinate({0.25f, 0, 0.5f}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    EXPECT_NEAR(w.x, 0.25f, 1e-6f);
    EXPECT_NEAR(w.y, 0.25f, 1e-6f);
    EXPECT_NEAR(w.z, 0.5f, 1e-6f);
}

} // namespace

#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Props.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Time advances by 1/60 s a step, so a test can turn seconds into steps: 0.5 s is 30 steps.
World::Config fixed() {
    return World::Config{1.0f / 60.0f, 1};
}

// The unrotated camera looks along +z, so the default position of z = -10 puts objects near the
// origin in front of it. Depth has no default because it decides which camera draws the frame.
Camera& addCamera(World& world, const std::string& name, float depth, Vec3 position = {0, 1, -10}) {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(position);
    Camera& c = o.addComponent<Camera>();
    c.depth = depth;
    return c;
}

// Boxes given the same pointer share one material until material() is called on one of them. They
// share one mesh in any case, which is what lets them fall into a single batch.
MeshRenderer& addBox(World& world, const std::string& name, Vec3 position,
                     std::shared_ptr<Material> material) {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<MeshFilter>().sharedMesh = primitives::shared(PrimitiveType::Box);
    return o.addComponent<MeshRenderer>(std::move(material));
}

// Compares the distance between the points, not each coordinate, and the bound itself is excluded.
// A NaN coordinate makes the comparison false, so a broken vector fails the check.
bool near(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    return glm::length(a - b) < tolerance;
}

} // namespace

// Width and height differ so that swapped axes show up: pixel (3, 2) is element 2 * 5 + 3 = 13,
// while a column-first layout would read element 3 * 3 + 2 = 11.
TEST(Texture2D, pixelsRoundTripAndApplyMarksAnUpload) {
    Texture2D texture(5, 3);
    EXPECT_EQ(texture.width(), 5);
    EXPECT_EQ(texture.height(), 3);
    std::vector<Color32> pixels(15);
    // Each channel follows its own formula, so exchanged channels would not compare equal. The
    // largest value from i * 10 is 140, which still fits in a byte.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = {uint8_t(i), uint8_t(2 * i), uint8_t(255 - i), uint8_t(i * 10)};
    ASSERT_TRUE(texture.setPixels(pixels));
    EXPECT_EQ(texture.getPixels(), pixels);
    // Element y * width + x is pixel (x, y).
    EXPECT_EQ(texture.getPixel(3, 2), pixels[2 * 5 + 3]);

    // The version is compared with its earlier value because only its growth matters here, not the
    // size of the step.
    const uint64_t version = texture.version();
    texture.apply();
    EXPECT_GT(texture.version(), version);

    // A list of the wrong size changes nothing.
    EXPECT_FALSE(texture.setPixels(std::vector<Color32>(14)));
    EXPECT_EQ(texture.getPixels(), pixels);

    // A copy is a separate texture the renderer uploads on its own.
    Texture2D copy(texture);
    EXPECT_NE(copy.id(), texture.id());
    copy.setPixel(0, 0, {1, 1, 1, 1});
    EXPECT_EQ(texture.getPixel(0, 0), pixels[0]);
}

// The first call of material() gives a renderer its own copy and puts it in place of the shared
// one. From then on sharedMaterial() on that renderer returns the copy too.
TEST(Material, anInstanceChangeStaysOnItsObject) {
    World world(fixed());
    auto shared = std::make_shared<Material>(Color::white());
    auto original = std::make_shared<Texture2D>(4, 4);
    shared->setMainTexture(original);
    MeshRenderer& stainA = addBox(world, "StainA", {0, 0, 0}, shared);
    MeshRenderer& stainB = addBox(world, "StainB", {1, 0, 0}, shared);

    Material& own = stainA.material();
    EXPECT_EQ(&stainA.material(), &own) << "the instance is made once";
    auto painted = std::make_shared<Texture2D>(*original);
    own.setMainTexture(painted);
    own.setColor(Color{1, 0, 0, 1});

    // StainA now reports its instance, while StainB must still hold the very same pointer, not
    // merely an equal material.
    EXPECT_EQ(stainA.sharedMaterial()->mainTexture(), painted);
    EXPECT_EQ(stainB.sharedMaterial().get(), shared.get());
    EXPECT_EQ(shared->mainTexture(), original);
    EXPECT_EQ(shared->color(), Color::white());

    // A clone of the object with the instance shares it until it asks for its own.
    GameObject& copy = world.instantiate(stainA.gameObject());
    MeshRenderer& copyRenderer = *copy.getComponent<MeshRenderer>();
    // This first request splits the clone from StainA's instance. The new copy starts with the
    // painted texture, and turning it blue leaves StainA red.
    copyRenderer.material().setColor(Color{0, 0, 1, 1});
    EXPECT_EQ(stainA.material().color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(copyRenderer.material().mainTexture(), painted);
}

TEST(Material, aColourTweenOnOneRendererDiesWithItAndLeavesTheOthers) {
    World world(fixed());
    auto shared = std::make_shared<Material>(Color::white());
    MeshRenderer& faded = addBox(world, "Faded", {0, 0, 0}, shared);
    addBox(world, "Other", {1, 0, 0}, shared);
    // The link ties the tween to the renderer, so destroying the object ends it. Calling
    // material() here keeps the fade off the shared material that the other box uses.
    world.system<Tweens>().fade(faded.material(), 0.0f, 0.5f).setLink(faded);
    // 15 steps are 0.25 s, about half of the 0.5 s fade, so alpha is below 1 while the tween is
    // still running.
    world.step(15);
    EXPECT_LT(faded.material().color().a, 1.0f);
    EXPECT_TRUE(faded.material().isTransparent()) << "a fading surface blends";
    EXPECT_EQ(shared->color(), Color::white());
    world.destroy(faded.gameObject());
    // Another 0.5 s carries time past the planned end of the fade. The reference faded must not be
    // used any more, so the check below reads the shared material.
    world.step(30); // the tween must not touch the destroyed renderer's material
    EXPECT_EQ(shared->color(), Color::white());
}

// A built-in name such as _Color reaches the same value as its typed accessor, while other names
// are kept as given.
TEST(Material, namedValuesMapTheBuiltInsAndKeepTheRest) {
    Material m;
    m.setColor("_Color", Color{0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(m.color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    auto brush = std::make_shared<Texture2D>(2, 2);
    m.setTexture("_BrushTex", brush);
    m.setFloat("_BrushSize", 0.1f);
    m.setVector("_BrushPosition", Vec4(0.25f, 0.75f, 0, 0));
    EXPECT_EQ(m.getTexture("_BrushTex"), brush);
    EXPECT_FLOAT_EQ(m.getFloat("_BrushSize"), 0.1f);
    EXPECT_EQ(m.getVector("_BrushPosition"), Vec4(0.25f, 0.75f, 0, 0));
    // Reading a value that was never set is allowed: a texture comes back null and a float as 0.
    // Use hasProperty() to tell a missing value from a stored zero.
    EXPECT_EQ(m.getTexture("_MainTex"), nullptr);
    EXPECT_FALSE(m.hasProperty("_PaintTex"));
    EXPECT_FLOAT_EQ(m.getFloat("_Missing"), 0.0f);
}

// No step is taken in this test: main() must answer from the current state straight after a camera
// is disabled, deactivated, given a target or destroyed.
TEST(Camera, theEnabledOneWithTheHighestDepthDrawsTheFrame) {
    World world(fixed());
    Camera& low = addCamera(world, "Low", 0.0f);
    Camera& high = addCamera(world, "High", 2.0f);
    Camera& middle = addCamera(world, "Middle", 1.0f);
    EXPECT_EQ(Camera::main(world), &high);
    high.setEnabled(false);
    EXPECT_EQ(Camera::main(world), &middle);
    middle.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(world), &low);
    // A camera drawing into a texture never draws the frame, whatever its depth.
    RenderTexture target(16, 16);
    Camera& monitor = addCamera(world, "Monitor", 10.0f);
    monitor.targetTexture = &target;
    EXPECT_EQ(Camera::main(world), &low);
    // Immediate destruction lets the next line see the result without a step. High is disabled,
    // Middle is inactive and Monitor has a target, so no candidate is left and main() returns
    // null.
    world.destroyImmediate(low.gameObject());
    EXPECT_EQ(Camera::main(world), nullptr);
    high.setEnabled(true);
    EXPECT_EQ(Camera::main(world), &high);
}

TEST(Camera, aRayThroughTheCentreRunsAlongTheCameraForward) {
    // The angles cover no turn, single axes, all three axes together and a steep 80 degree pitch,
    // where mistakes in rotation order would show.
    const Vec3 rotations[] = {{0, 0, 0}, {30, 0, 0}, {0, 135, 0}, {-20, 250, 10}, {80, 45, 0}};
    for (Vec3 euler : rotations) {
        // A new world for each rotation keeps the cameras of earlier rounds out of the check.
        World world(fixed());
        Camera& camera = addCamera(world, "Eye", 0.0f, {1, 2, 3});
        camera.transform().setEulerAngles(euler);
        const Ray ray = camera.screenPointToRay(Vec2(640, 360), Vec2(1280, 720));
        EXPECT_TRUE(near(ray.direction, camera.transform().forward()))
            << euler.x << " " << euler.y << " " << euler.z;
        // The ray starts on the near plane, not at the camera's position.
        EXPECT_TRUE(near(ray.origin, camera.transform().position() +
                                         camera.transform().forward() * camera.nearClipPlane));
        // A point straight ahead lands in the middle of the screen.
        const Vec3 ahead = camera.worldToScreenPoint(
            camera.transform().position() + camera.transform().forward() * 5.0f, Vec2(1280, 720));
        // Half of 1280 by 720 is (640, 360). The z value is the distance along the view in world
        // units, here 5, and not a depth between 0 and 1.
        EXPECT_NEAR(ahead.x, 640.0f, 1e-2f);
        EXPECT_NEAR(ahead.y, 360.0f, 1e-2f);
        EXPECT_NEAR(ahead.z, 5.0f, 1e-3f);
    }
}

TEST(Primitives, meshesAreClosedWellWoundAndFaceOutwards) {
    struct Case {
        const char* name;
        MeshData mesh;
        bool closed; // normals point away from the centre
    };
    const Case cases[] = {
        {"box", primitives::box({1, 2, 3}), true},
        {"box in cells", primitives::box({1, 2, 3}, 3, 2, 4), true},
        {"plane", primitives::plane({4, 2}, 3, 2), false},
        {"quad", primitives::quad({2, 1}), false},
        {"cylinder", primitives::cylinder(0.5f, 2.0f, 12), true},
        {"sphere", primitives::sphere(0.7f, 16, 10), true},
        {"capsule", primitives::capsule(0.4f, 2.0f, 16, 6), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData& m = c.mesh;
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        for (uint32_t i : m.indices)
            ASSERT_LT(i, m.positions.size());
        for (const Vec3& n : m.normals)
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
        for (const Vec2& uv : m.uvs) {
            ASSERT_GE(uv.x, 0.0f);
            ASSERT_LE(uv.y, 1.0f);
        }
        int inward = 0, miswound = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const uint32_t a = m.indices[t], b = m.indices[t + 1], cc = m.indices[t + 2];
            // Counter-clockwise from outside in the left-handed space: outward along cross(c - a, b - a).
            const Vec3 face = glm::cross(m.positions[cc] - m.positions[a], m.positions[b] - m.positions[a]);
            if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[cc]) <= 0.0f) ++miswound;
            const Vec3 centre = (m.positions[a] + m.positions[b] + m.positions[cc]) / 3.0f;
            if (c.closed && glm::dot(face, centre) <= 0.0f) ++inward;
        }
        EXPECT_EQ(miswound, 0);
        EXPECT_EQ(inward, 0);
    }
    // The shared primitives are made once.
    EXPECT_EQ(primitives::shared(PrimitiveType::Box), primitives::shared(PrimitiveType::Box));
    EXPECT_NEAR(primitives::shared(PrimitiveType::Box)->boundsRadius(), std::sqrt(0.75f), 1e-5f);
}

// Normals along -z point back at a viewer who stands at negative z, where addCamera() puts its
// camera by default.
TEST(Primitives, theQuadFacesAViewerLookingAlongZ) {
    const MeshData m = primitives::quad();
    for (const Vec3& n : m.normals)
        EXPECT_EQ(n, Vec3(0, 0, -1));
}

// Gives each test a new world with one camera at z = -10, which looks along +z and has depth 0.
class RendererFrame : public ::testing::Test {
protected:
    // The world must stay the first member: members are initialised in declaration order, and both
    // references below are obtained from it.
    World world{fixed()};
    Renderer& renderer = world.system<Renderer>();
    Camera& camera = addCamera(world, "Eye", 0.0f, {0, 0, -10});
};

TEST_F(RendererFrame, objectsSharingMeshAndTextureDrawAsOneBatchWhateverTheirColours) {
    // The boxes form a grid from -5 to 4 across and -2 to 2 up, 15 units ahead of the camera, so
    // culling removes none. Each has its own material, which shows that colour alone does not
    // split a batch.
    for (int i = 0; i < 50; ++i)
        addBox(world, "Box" + std::to_string(i), {float(i % 10) - 5.0f, float(i / 10) - 2.0f, 5.0f},
               std::make_shared<Material>(Color{float(i) / 50.0f, 0.5f, 0.5f, 1.0f}));
    auto label = std::make_shared<Texture2D>(2, 2);
    for (int i = 0; i < 3; ++i) {
        auto textured = std::make_shared<Material>();
        textured->setMainTexture(label);
        addBox(world, "Labelled" + std::to_string(i), {float(i), 3.0f, 5.0f}, textured);
    }
    world.step();
    // 50 plain boxes and 3 labelled ones make 53 objects. The texture separates them into two
    // batches, although the labelled boxes also have three separate materials.
    EXPECT_EQ(renderer.lastFrame().visibleObjects, 53);
    EXPECT_EQ(renderer.lastFrame().batches, 2);
}

// Keeps the batches of every view the renderer hands over, as a graphics back end gets them.
class BatchRecorder final : public RenderBackend {
public:
    explicit BatchRecorder(std::vector<std::vector<RenderBatch>>& views) : views_(views) {}
    void drawView(const RenderView& view) override { views_.push_back(*view.batches); }
    void drawLines(const RenderView&, const std::vector<DebugLineVertex>&) override {}
    void drawOverlay(const DrawList2D&, int, int) override {}
    void blit(const Texture2D&, RenderTexture&) override {}
    void readPixels(RenderTexture&) override {}
    void drawBrush(const Texture2D&, RenderTexture&, const BrushStamp&) override {}

private:
    std::vector<std::vector<RenderBatch>>& views_;
};

TEST_F(RendererFrame, opaqueBatchesComeNearestFirstAndTransparentOnesFarthestFirst) {
    // Textures made far to near, so that batching by texture alone would draw the far ones first.
    for (int i = 0; i < 3; ++i) {
        auto textured = std::make_shared<Material>();
        textured->setMainTexture(std::make_shared<Texture2D>(2, 2));
        addBox(world, "Opaque" + std::to_string(i), {float(i), 0.0f, 30.0f - 10.0f * float(i)}, textured);
        auto glass = std::make_shared<Material>(Color{1.0f, 1.0f, 1.0f, 0.5f});
        glass->setMainTexture(std::make_shared<Texture2D>(2, 2));
        addBox(world, "Glass" + std::to_string(i), {float(i), 2.0f, 10.0f * float(i)}, glass);
    }
    std::vector<std::vector<RenderBatch>> views;
    renderer.setBackend(std::make_unique<BatchRecorder>(views));
    world.step();
    ASSERT_EQ(views.size(), 1u);
    const std::vector<RenderBatch>& batches = views.front();
    ASSERT_EQ(batches.size(), 6u);
    for (size_t i = 0; i < batches.size(); ++i)
        EXPECT_EQ(batches[i].transparent, i >= 3) << i;
    EXPECT_LT(batches[0].nearest, batches[1].nearest);
    EXPECT_LT(batches[1].nearest, batches[2].nearest);
    EXPECT_GT(batches[3].nearest, batches[4].nearest);
    EXPECT_GT(batches[4].nearest, batches[5].nearest);
}

// Low quality lights per vertex: a box larger than a world unit comes in cells (one mesh per
// count of cells, shared), smaller ones and every box at high quality as they are.
TEST_F(RendererFrame, atLowQualityLargeBoxesAreDrawnInCells) {
    auto material = std::make_shared<Material>();
    addBox(world, "Small", {-2, 0, 5}, material);
    for (int i = 0; i < 2; ++i)
        addBox(world, "Floor" + std::to_string(i), {float(i) * 8.0f, -1, 5}, material)
            .transform()
            .setLocalScale({6.5f, 0.01f, 3.0f});
    std::vector<std::vector<RenderBatch>> views;
    renderer.setBackend(std::make_unique<BatchRecorder>(views));
    const Mesh* box = primitives::shared(PrimitiveType::Box).get();
    for (RenderQuality quality : {RenderQuality::Low, RenderQuality::High}) {
        SCOPED_TRACE(quality == RenderQuality::Low ? "low" : "high");
        renderer.quality = quality;
        views.clear();
        world.step();
        ASSERT_EQ(views.size(), 1u);
        std::vector<const Mesh*> split;
        for (const RenderBatch& batch : views.front())
            if (batch.mesh != box) split.push_back(batch.mesh);
        if (quality == RenderQuality::High) {
            EXPECT_TRUE(split.empty());
            continue;
        }
        ASSERT_EQ(split.size(), 1u);
        EXPECT_EQ(views.front().size(), 2u);
        // 7 by 1 by 3 cells: four faces of 7 x 1 and 7 x 3 cells, two of 3 x 1.
        EXPECT_EQ(split.front()->data().indices.size(), size_t(2 * (7 * 1 + 7 * 3 + 3 * 1) * 6));
        EXPECT_NEAR(split.front()->boundsRadius(), box->boundsRadius(), 1e-5f);
    }
}

TEST_F(RendererFrame, culledDisabledAndMaskedOutObjectsAreNotDrawn) {
    auto material = std::make_shared<Material>();
    addBox(world, "Ahead", {0, 0, 0}, material);
    addBox(world, "Behind", {0, 0, -20}, material);
    addBox(world, "Off", {1, 0, 0}, material).setEnabled(false);
    addBox(world, "Inactive", {2, 0, 0}, material).gameObject().setActive(false);
    MeshRenderer& hidden = addBox(world, "OtherLayer", {-1, 0, 0}, material);
    hidden.gameObject().setLayer(Layers::kUI);
    camera.cullingMask = ~Layers::mask(Layers::kUI);
    // A stand-in for what high quality draws by itself is drawn at low quality only.
    addBox(world, "Blob", {0.5f, 0, 0}, material).lowQualityOnly = true;
    renderer.quality = RenderQuality::High;
    world.step();
    EXPECT_EQ(renderer.lastFrame().visibleObjects, 1);
    renderer.quality = RenderQuality::Low;
    world.step();
    EXPECT_EQ(renderer.lastFrame().visibleObjects, 2);
}

TEST_F(RendererFrame, aClonedRendererIsDrawnBesideItsOriginal) {
    MeshRenderer& box = addBox(world, "Box", {0, 0, 0}, std::make_shared<Material>());
    // The clone has to become known to the renderer without any call from here, and destroying the
    // original must remove that one alone.
    world.instantiate(box.gameObject(), Vec3(1, 0, 0), math::identity());
    world.step();
    EXPECT_EQ(renderer.lastFrame().visibleObjects, 2);
    world.destroyImmediate(box.gameObject());
    world.step();
    EXPECT_EQ(renderer.lastFrame().visibleObjects, 1);
}

TEST_F(RendererFrame, switchedOffLightsLeaveOnlyTheAmbientLevel) {
    GameObject& store = world.createObject("Store");
    for (int i = 0; i < 3; ++i) {
        // The lamps are children of the store, so deactivating the store switches off all three.
        // The sun is turned off through its component instead, which covers both ways.
        GameObject& lamp = world.createObject("Lamp" + std::to_string(i), &store.transform());
        lamp.addComponent<Light>();
    }
    GameObject& sun = world.createObject("Sun");
    sun.addComponent<Light>().type = LightType::Directional;
    world.step();
    EXPECT_EQ(renderer.lastFrame().lights, 4);
    store.setActive(false);
    sun.getComponent<Light>()->setEnabled(false);
    world.step();
    EXPECT_EQ(renderer.lastFrame().lights, 0);
}

TEST_F(RendererFrame, moreLightsThanTheShaderTakesKeepTheNearest) {
    for (int i = 0; i < Renderer::kMaxLights + 4; ++i) {
        GameObject& lamp = world.createObject("Lamp" + std::to_string(i));
        // Lamp i is 10 + 10 * i units from the camera at z = -10, so the distances are distinct
        // and grow with the index.
        lamp.transform().setPosition({0, 0, float(i) * 10.0f});
        lamp.addComponent<Light>().range = 5.0f;
    }
    world.step();
    EXPECT_EQ(renderer.lastFrame().lights, Renderer::kMaxLights);
}

TEST_F(RendererFrame, camerasWithTargetsDrawTheirOwnViews) {
    RenderTexture target(32, 32);
    Camera& monitor = addCamera(world, "Monitor", 5.0f, {0, 5, 0});
    // The target takes this camera out of the choice for the frame, although its depth of 5 beats
    // the fixture's 0. One view goes to the frame and one to the texture.
    monitor.targetTexture = &target;
    addBox(world, "Box", {0, 0, 0}, std::make_shared<Material>());
    world.step();
    EXPECT_EQ(renderer.lastFrame().views, 2);
    EXPECT_EQ(Camera::main(world), &camera);
}

// Going from 2 by 2 to 4 by 4, each source pixel fills a 2 by 2 block: destination (3, 0) reads
// source (1, 0), and (1, 3) reads (0, 1).
TEST_F(RendererFrame, headlessBlitCopiesThePixelsAcrossSizes) {
    Texture2D source(2, 2);
    source.setPixel(0, 0, {255, 0, 0, 255});
    source.setPixel(1, 0, {0, 255, 0, 255});
    source.setPixel(0, 1, {0, 0, 255, 255});
    source.setPixel(1, 1, {255, 255, 255, 0});
    RenderTexture destination(4, 4, false);
    const uint64_t version = destination.version();
    renderer.blit(source, destination);
    EXPECT_GT(destination.version(), version);
    EXPECT_EQ(destination.getPixel(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(destination.getPixel(3, 0), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(destination.getPixel(1, 3), (Color32{0, 0, 255, 255}));
    // An alpha of 0 arrives unchanged together with its colour, so the blit copies and does not
    // blend.
    EXPECT_EQ(destination.getPixel(3, 3), (Color32{255, 255, 255, 0}));
}

TEST_F(RendererFrame, debugLinesLastTheFrameTheyWereGivenIn) {
    // The call names no world, yet the line has to arrive in this world's DebugLines system.
    DebugLines::line({0, 0, 0}, {1, 1, 1}, Color{1, 0, 0, 1});
    EXPECT_EQ(world.system<DebugLines>().lines().size(), 1u);
    world.step();
    EXPECT_TRUE(world.system<DebugLines>().lines().empty());
}

TEST(MeshFilter, anOwnMeshLeavesTheSharedOneAlone) {
    World world(fixed());
    GameObject& o = world.createObject("Custom");
    MeshFilter& filter = o.addComponent<MeshFilter>();
    filter.sharedMesh = primitives::shared(PrimitiveType::Box);
    // mesh() gives the filter a mesh of its own, which may then be rewritten without reshaping
    // every other box.
    Mesh& own = filter.mesh();
    EXPECT_NE(&own, primitives::shared(PrimitiveType::Box).get());
    const uint64_t version = own.version();
    own.setData(primitives::box({2, 2, 2}));
    EXPECT_GT(own.version(), version);
    // Sides of 2 put the corner at the square root of 1 + 1 + 1. The shared box must keep its 0.75
    // under the root.
    EXPECT_NEAR(own.boundsRadius(), std::sqrt(3.0f), 1e-5f);
    EXPECT_NEAR(primitives::shared(PrimitiveType::Box)->boundsRadius(), std::sqrt(0.75f), 1e-5f);
}

TEST(Props, furnitureIsBuiltFromDrawableParts) {
    World world(fixed());
    GameObject& shelf = props::shelfUnit(world, "Shelf", {2, 2, 0.5f}, 3, Color::white(), Color::black());
    // The 3 passed to shelfUnit() accounts for three renderers, and the unit has four more
    // whatever that number is here.
    EXPECT_EQ(shelf.getComponentsInChildren<MeshRenderer>().size(), 4u + 3u);
    GameObject& sign = props::signBoard(world, "Sign", {1, 0.5f}, 1.0f, Color::white(), Color::black());
    // Code that looks up the sign's printed side depends on this child name.
    ASSERT_NE(sign.transform().find("Face"), nullptr);
    GameObject& lamp = props::ceilingLamp(world, "Lamp", Color::white(), 1.0f, 5.0f);
    EXPECT_NE(lamp.getComponentInChildren<Light>(), nullptr);
}

// A label kept over a point of the world (a shelf's price) shows only while nothing solid stands
// between the eye and its point.
#include "GameTestWorld.h"

#include "platform/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenes/StoreSceneParts.h"

#include <gtest/gtest.h>

namespace {

TEST(WorldAnchoredLabel, showsOnlyWhileNoSolidButItsOwnAnchorStandsInTheWay) {
    GameTestWorld t;
    Camera& eye = t.object("Eye").addComponent<Camera>(); // at the origin, looking along +Z
    GameObject& tag = t.object("Tag", nullptr, {0.3f, 0.0f, 4.0f});
    tag.addComponent<BoxCollider>().size = {0.34f, 0.16f, 0.04f}; // its own collider never hides it
    Canvas& canvas = ui::createCanvas(t.world, "Tags");
    Image& card = ui::createImage(canvas.transform(), "Card", Color::white(), {110.0f, 34.0f});
    WorldAnchoredLabel& follow = card.gameObject().addComponent<WorldAnchoredLabel>();
    follow.anchor = tag.transform();
    follow.camera = eye;
    t.world.step(2);
    EXPECT_TRUE(card.enabled());

    GameObject& shelf = t.object("ShelfInFront", nullptr, {0.0f, 0.0f, 2.0f});
    shelf.addComponent<BoxCollider>().size = {2.0f, 2.0f, 0.5f};
    t.world.step(2);
    EXPECT_FALSE(card.enabled());

    // Looking past the player and a carried box: their layers are not solid for the sight line.
    shelf.setLayer(t.world.layers().nameToLayer(GameLayers::Player));
    t.world.step(2);
    EXPECT_TRUE(card.enabled());
    shelf.setLayer(0);
    t.world.step(2);
    EXPECT_FALSE(card.enabled());
    shelf.setActive(false);
    t.world.step(2);
    EXPECT_TRUE(card.enabled());
}

// A shelf unit turned a quarter round, its tag on the front edge of a plank: looked at from the
// aisle the card shows; from beside the unit, where the line to the tag's middle still passes just
// in front of the side panel, the card would lie over that panel, and from behind the side it is
// hidden by the unit itself.
TEST(WorldAnchoredLabel, aTagsCardShowsOnlyToAnEyeInFrontOfItsFace) {
    GameTestWorld t;
    Camera& eye = t.object("Eye").addComponent<Camera>();
    GameObject& unit = t.object("Shelf", nullptr, {7.2f, 0.0f, 8.6f});
    unit.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f}); // its front, local -Z, faces -X
    BoxCollider& body = unit.addComponent<BoxCollider>();
    body.size = {2.2f, 1.9f, 0.55f};
    body.center = {0.0f, 0.95f, 0.0f};
    GameObject& tag = t.object("PriceTag", &unit.transform());
    tag.transform().setLocalPosition({0.0f, 0.7f, -0.305f});
    tag.transform().setLocalScale({0.34f, 0.16f, 0.04f});
    tag.addComponent<BoxCollider>();
    Canvas& canvas = ui::createCanvas(t.world, "Tags");
    Image& card = ui::createImage(canvas.transform(), "Card", Color::white(), {110.0f, 34.0f});
    WorldAnchoredLabel& follow = card.gameObject().addComponent<WorldAnchoredLabel>();
    follow.anchor = tag.transform();
    follow.camera = eye;
    follow.facing = {0.0f, 0.0f, -1.0f};
    t.world.step(1);

    struct Case {
        const char* where;
        Vec3 offset; // from the tag, in the unit's frame (-Z: out into the aisle, +X: along it)
        bool shown;
    } const cases[] = {
        {"straight in front", {0.0f, 0.6f, -2.6f}, true},
        {"at an angle in the aisle", {1.8f, 0.6f, -1.9f}, true},
        {"beside the unit, just in front of its face", {2.6f, 0.3f, -0.25f}, false},
        {"beside the unit, behind its side panel", {-2.6f, 0.3f, 0.6f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const Vec3 target = tag.transform().position();
        const Vec3 from = target + unit.transform().rotation() * c.offset;
        eye.transform().setPosition(from);
        eye.transform().setRotation(math::lookRotation(target - from));
        t.world.step(2);
        EXPECT_EQ(card.enabled(), c.shown);
    }
}

// Aimed at, a card would cover the reticle and the reticle the middle of its price: it drops to
// just below the reticle, and off the middle it sits over its tag again.
TEST(WorldAnchoredLabel, aCardKeepsClearOfTheReticleWhileItsTagIsAimedAt) {
    GameTestWorld t;
    Camera& eye = t.object("Eye").addComponent<Camera>(); // at the origin, looking along +Z
    GameObject& tag = t.object("Tag", nullptr, {0.0f, 0.0f, 2.5f});
    tag.addComponent<BoxCollider>().size = {0.34f, 0.16f, 0.04f};
    Canvas& canvas = ui::createCanvas(t.world, "Tags");
    Image& card = ui::createImage(canvas.transform(), "Card", Color::white(), {110.0f, 34.0f});
    WorldAnchoredLabel& follow = card.gameObject().addComponent<WorldAnchoredLabel>();
    follow.anchor = tag.transform();
    follow.camera = eye;
    follow.reticleClearance = 10.0f;
    t.world.step(2);
    ASSERT_TRUE(card.enabled());
    const Vec2 screen = t.world.system<Screen>().size();
    const float scale = canvas.scaleFactor();
    const Vec4 aimed = card.gameObject()
                           .getComponent<RectTransform>()
                           ->screenRect(); // pixels: x, y from the top, width, height
    EXPECT_NEAR(aimed.x + aimed.z * 0.5f, screen.x * 0.5f, 1.0f) << "still under its tag across";
    EXPECT_NEAR(aimed.y, screen.y * 0.5f + 10.0f * scale, 1.0f) << "its top just under the reticle";

    tag.transform().setPosition({0.8f, 0.5f, 2.5f});
    t.world.step(2);
    const Vec4 aside = card.gameObject().getComponent<RectTransform>()->screenRect();
    const Vec3 over = eye.worldToScreenPoint(tag.transform().position());
    EXPECT_NEAR(aside.x + aside.z * 0.5f, over.x, 1.0f);
    EXPECT_NEAR(aside.y + aside.w * 0.5f, over.y, 1.0f);
}

} // namespace

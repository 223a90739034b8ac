// A label kept over a point of the world (a shelf's price) shows only while nothing solid stands
// between the eye and its point.
#include "GameTestWorld.h"

#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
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

} // namespace

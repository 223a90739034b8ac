// A guidance arrow is not drawn where it would show behind a HUD panel (the see-through
// instruction line), and is drawn again as soon as it stands clear of it.
#include "uifx/ClearOfPanels.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

#include <gtest/gtest.h>

namespace {

TEST(ClearOfPanels, anArrowBehindTheLineAtTheTopIsNotDrawnAndComesBackWhenClear) {
    World world;
    GameObject& eye = world.createObject("Eye");
    eye.addComponent<Camera>().fieldOfView = 60.0f;
    Canvas& canvas = ui::createCanvas(world, "HUD");
    Image& line = ui::createImage(canvas.transform(), "Line", Color{0, 0, 0, 0.8f}, {760.0f, 56.0f});
    line.gameObject().getComponent<RectTransform>()->place({0.5f, 1.0f}, {760.0f, 56.0f}, {0.0f, -52.0f});
    GameObject& arrow = world.createObject("Arrow");
    GameObject& tip =
        props::block(world, "Tip", {0, 0.1f, 0}, Vec3(0.2f), Color::white(), &arrow.transform());
    arrow.addComponent<ClearOfPanels>().panels.emplace_back(*line.gameObject().getComponent<RectTransform>());
    arrow.transform().setPosition({0.0f, 2.3f, 0.0f});

    struct Case {
        const char* where;
        Vec3 eyeAt, looksAt;
        bool drawn;
    };
    const Case cases[] = {
        {"close under it, looking at the dealer's face", {0, 1.6f, -3.0f}, {0, 1.5f, 0}, false},
        {"further off, the arrow low in the picture", {0, 1.6f, -9.0f}, {0, 1.5f, 0}, true},
        {"close, looking up at it", {0, 1.6f, -3.0f}, {0, 2.4f, 0}, true},
        {"close, the arrow off to the side of the line", {-4.0f, 1.6f, -3.0f}, {-1.3f, 1.9f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        eye.transform().setPosition(c.eyeAt);
        eye.transform().lookAt(c.looksAt);
        world.step(2);
        EXPECT_EQ(tip.getComponent<MeshRenderer>()->enabled(), c.drawn);
    }
}

} // namespace

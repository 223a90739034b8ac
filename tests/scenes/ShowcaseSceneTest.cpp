#include "scenes/ShowcaseScene.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

TEST(ShowcaseScene, theRoomIsLitUntilTheLightsAreSwitchedOff) {
    World world(World::Config{1.0f / 60.0f, 1});
    buildShowcaseScene(world);
    world.step();
    const Renderer& renderer = world.system<Renderer>();
    ASSERT_NE(Camera::main(world), nullptr);
    EXPECT_EQ(Camera::main(world)->gameObject().name(), "MainCamera");
    EXPECT_EQ(renderer.lastFrame().views, 2) << "the monitor's camera draws too";
    EXPECT_GT(renderer.lastFrame().visibleObjects, 20);
    EXPECT_EQ(renderer.lastFrame().lights, 3);

    world.system<Input>().injectKey(Key::L, true);
    world.step();
    EXPECT_EQ(renderer.lastFrame().lights, 0);
    world.system<Input>().injectKey(Key::L, false);
    world.system<Input>().injectKey(Key::L, true);
    world.step();
    EXPECT_EQ(renderer.lastFrame().lights, 3);
}

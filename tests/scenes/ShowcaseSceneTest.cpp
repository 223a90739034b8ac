/*
 * Builds the showcase room in a fresh world for each test and acts on it as a user would, by key,
 * button and slider, or just by letting time pass. Results are read from the renderer's last
 * frame, the label, the lamps and the boxes. The renderer's figures describe a drawn frame, so a
 * step has to come between an action and the check on them.
 */
#include "scenes/ShowcaseScene.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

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

    // L switches all three lights with one press. The release and the second press are injected
    // before a single step and must still count as a new press, bringing the count from 0 back to
    // 3.
    world.system<Input>().injectKey(Key::L, true);
    world.step();
    EXPECT_EQ(renderer.lastFrame().lights, 0);
    world.system<Input>().injectKey(Key::L, false);
    world.system<Input>().injectKey(Key::L, true);
    world.step();
    EXPECT_EQ(renderer.lastFrame().lights, 3);
}

TEST(ShowcaseScene, theButtonCountsItsClicksAndTheSliderSetsTheLamps) {
    World world(World::Config{1.0f / 60.0f, 1});
    buildShowcaseScene(world);
    world.step();
    GameObject* buttonObject = world.find("ShowcaseUi/ClickButton");
    ASSERT_NE(buttonObject, nullptr);
    Button& button = *buttonObject->getComponent<Button>();
    button.click();
    button.click();
    EXPECT_EQ(buttonObject->getComponentInChildren<Label>()->text, "Clicks: 2");

    // Asking for 9 leaves the point lamps at 3, so the value is limited on its way to them. Lights
    // of other types are not checked.
    world.find("ShowcaseUi/LampSlider")->getComponent<Slider>()->setValue(9.0f);
    for (Light* light : world.findAll<Light>())
        if (light->type == LightType::Point) {
            EXPECT_FLOAT_EQ(light->intensity, 3.0f);
        }
}

TEST(ShowcaseScene, theDroppedBoxesFallAndComeToRestOnTheFloor) {
    World world(World::Config{1.0f / 60.0f, 1});
    buildShowcaseScene(world);
    GameObject* boxes = world.find("Room/Boxes");
    ASSERT_NE(boxes, nullptr);
    std::vector<float> startHeights;
    // Heights are stored in child order and matched by index after the fall, so the boxes must
    // keep their order under the parent.
    for (Transform* box : boxes->transform().children())
        startHeights.push_back(box->position().y);
    // Six seconds is the time allowed for falling and settling. After it each box's origin must be
    // below its start and between 0.15 and 1.2 above zero.
    world.runFor(6.0f);
    size_t i = 0;
    for (Transform* box : boxes->transform().children()) {
        EXPECT_LT(box->position().y, startHeights[i++]) << box->gameObject().name();
        EXPECT_GT(box->position().y, 0.15f) << box->gameObject().name() << " sank into the floor";
        EXPECT_LT(box->position().y, 1.2f) << box->gameObject().name() << " is still in the air";
    }
}

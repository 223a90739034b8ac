// UiTestSupport.h — a world with a canvas at the reference resolution (1 canvas unit = 1 pixel)
// and pointer helpers that step frames the way a player's taps arrive.
#pragma once
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

class UiWorld : public ::testing::Test {
protected:
    World world{World::Config{1.0f / 60.0f, 1}};
    Input& input = world.system<Input>();
    Canvas& canvas = ui::createCanvas(world, "Canvas");

    void press(Vec2 p) {
        input.injectPointerButton(p, true);
        world.step();
    }
    void moveTo(Vec2 p) {
        input.injectPointerMove(p);
        world.step();
    }
    void release(Vec2 p) {
        input.injectPointerButton(p, false);
        world.step();
    }
    void tap(Vec2 p) {
        press(p);
        release(p);
    }
    static Vec2 center(const Component& c) {
        const Vec4 r = c.gameObject().getComponent<RectTransform>()->screenRect();
        return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    }
};

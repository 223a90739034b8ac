// The screen on the right wall beside the counter: three slides it changes between.
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/ui/TextTexture.h"
#include "platform/ui/UiSystem.h"
#include "scenes/StoreScene.h"
#include "scenes/store/StoreAreas.h"
#include "story/LCDScreen.h"

using StoreLayout::kWidth;

void buildStoreScreen(StoreContext& ctx, Transform& parent) {
    World& world = ctx.world;
    GameObject& screen = props::block(world, "LCDScreen", {kWidth * 0.5f - 0.06f, 2.3f, 3.2f},
                                      {1.9f, 1.1f, 0.06f}, Color::fromHex(0x15181d), &parent);
    screen.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f}); // its face toward the room
    screen.setActive(false);
    LCDScreen& lcd = screen.addComponent<LCDScreen>();
    lcd.minInterval = 4.0f;
    lcd.maxInterval = 8.0f;
    struct Slide {
        const char* name;
        Color ground;
        const char *small, *big;
    };
    const Slide slides[] = {{"Welcome", Color::fromHex(0x2f5d7c), "WELCOME TO", "YOUR STORE"},
                            {"NewStock", Color::fromHex(0x1f8f4e), "FRESH ON THE SHELVES", "NEW STOCK"},
                            {"Thanks", Color::fromHex(0x8e44ad), "THANK YOU FOR", "SHOPPING HERE"}};
    for (const Slide& s : slides) {
        GameObject& face = props::block(world, s.name, {0.0f, 0.0f, -0.55f}, {0.94f, 0.9f, 0.1f},
                                        Color::white(), &screen.transform());
        Material& material = face.getComponent<MeshRenderer>()->material();
        material.setMainTexture(printText(world.system<UiSystem>(), 512, 296, s.ground, Color::white(),
                                          {{s.small, 0.14f}, {s.big, 0.3f}}, 8));
        material.setEmission(Color{s.ground.r * 0.6f, s.ground.g * 0.6f, s.ground.b * 0.6f, 1.0f});
        face.setActive(false);
        lcd.screenObjects.push_back(face);
    }
    screen.setActive(true);
}

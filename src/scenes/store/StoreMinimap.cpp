// The minimap in the corner of the store's HUD: an inset with the player and a dot per marked
// place (the way in first, the drop-off and the counter).
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/minimap/Minimap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenes/FlowUi.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"
#include "store/Doors.h"
#include "uifx/MinimapInset.h"

#include <string>

using flowui::rectOf;

Canvas& buildStoreMinimap(StoreContext& ctx) {
    World& world = ctx.world;
    Canvas& canvas = ui::createCanvas(world, storepath::kMiniMapCanvas, 8);
    const float side = 150.0f;
    Image& inset =
        ui::createImage(canvas.transform(), "MiniMap", Color{0.08f, 0.1f, 0.14f, 0.78f}, {side, side});
    ui::roundCorners(inset, 18.0f);
    inset.raycastTarget = false;
    // Above the "Use" button; the day-end panel, when it shows, covers it whole.
    rectOf(inset.gameObject()).place({1.0f, 0.0f}, {side, side}, {-24.0f, 280.0f});
    MinimapInset& drawing = inset.gameObject().addComponent<MinimapInset>();
    drawing.radius = side * 0.5f - 12.0f;
    for (int i = 0; i < 8; ++i) {
        Image& dot =
            ui::createImage(inset.transform(), "Marker" + std::to_string(i), Color::white(), {14.0f, 14.0f});
        ui::roundCorners(dot, 7.0f);
        dot.raycastTarget = false;
        dot.gameObject().setActive(false);
        drawing.dots.push_back(dot);
    }
    Image& you = ui::createImage(inset.transform(), "Player", Color::white(), {12.0f, 12.0f});
    ui::roundCorners(you, 6.0f);
    you.raycastTarget = false;
    Image& facing = ui::createImage(inset.transform(), "Facing", Color::white(), {4.0f, 12.0f});
    facing.raycastTarget = false;
    rectOf(facing.gameObject()).place({0.5f, 0.5f}, {4.0f, 12.0f}, {0.0f, 10.0f});

    Minimap& map = world.system<Minimap>();
    map.viewRadius = 18.0f;
    map.addMarker(ctx.dropOff->parent()->gameObject(), Color::fromHex(0xe07a2c));
    map.addMarker(*ctx.counter, Color::fromHex(0x4fa3e0));
    // The newest marker is the one the player is sent to now: the way in.
    map.addMarker(ctx.doors->gameObject(), Color::fromHex(0x7fe0a0));
    return canvas;
}

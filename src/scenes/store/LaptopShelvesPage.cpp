// The laptop's shelves page: shelf units for sale, one row per type.
#include "platform/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenekit/SceneKit.h"
#include "scenes/store/LaptopPages.h"

void buildLaptopShelvesPage(LaptopPageContext& ctx) {
    using namespace storescene;
    Label& heading = ui::createLabel(ctx.page, "ShelvesHeading", "Shelf Units", 24.0f, TextAnchor::MiddleLeft,
                                     {520.0f, 34.0f});
    heading.setColor(Color::fromHex(0x9fb3c8));
    rectOf(heading).place({0.0f, 1.0f}, {520.0f, 34.0f}, {30.0f, 0.0f});
}

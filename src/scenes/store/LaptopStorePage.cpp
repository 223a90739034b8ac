// The laptop's store page: the rooms the store can grow by, a row each with what it costs or what
// it waits for, and Buy.
#include "growth/Expansions.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenekit/SceneKit.h"
#include "scenes/store/LaptopPages.h"
#include "scenes/store/StoreAreas.h"

#include <string>

namespace {
const char* blurb(const std::string& name) {
    if (name == Expansions::kStoreroom) return "A back room with racks for boxes, behind the left wall.";
    if (name == Expansions::kSalesRoom)
        return "A second shop floor through the right wall, for more shelves.";
    return "";
}
} // namespace

void buildLaptopStorePage(LaptopPageContext& ctx) {
    using namespace storescene;
    Transform& p = ctx.page;
    Expansions* expansions = ctx.store.world.findFirst<Expansions>(true);
    if (!expansions) return;
    Label& heading =
        ui::createLabel(p, "StoreHeading", "Grow the store", 24.0f, TextAnchor::MiddleLeft, {520.0f, 34.0f});
    heading.setColor(Color::fromHex(0x9fb3c8));
    rectOf(heading).place({0.0f, 1.0f}, {520.0f, 34.0f}, {30.0f, 0.0f});
    float y = -48.0f;
    for (const ExpansionOffer& offer : expansions->table.expansions) {
        Image& row = ui::createImage(p, offer.name + " Row", Color::fromHex(0x26303c), {560.0f, 92.0f});
        ui::roundCorners(row, 10.0f);
        rectOf(row).place({0.0f, 1.0f}, {560.0f, 92.0f}, {30.0f, y});
        y -= 104.0f;
        Transform& r = row.transform();
        Label& name = ui::createLabel(r, "Name", offer.name, 22.0f, TextAnchor::MiddleLeft, {300.0f, 30.0f});
        name.bold = true;
        rectOf(name).place({0.0f, 1.0f}, {300.0f, 30.0f}, {14.0f, -8.0f});
        Label& about =
            ui::createLabel(r, "About", blurb(offer.name), 16.0f, TextAnchor::UpperLeft, {300.0f, 44.0f});
        about.setColor(Color::fromHex(0x9fb3c8));
        rectOf(about).place({0.0f, 0.0f}, {300.0f, 44.0f}, {14.0f, 6.0f});
        Label& status = ui::createLabel(r, "Status", "", 18.0f, TextAnchor::MiddleRight, {170.0f, 30.0f});
        status.bold = true;
        status.wrap = false;
        status.setColor(Color::fromHex(0xffe08a));
        rectOf(status).place({1.0f, 1.0f}, {170.0f, 30.0f}, {-136.0f, -10.0f});
        captioned(r, "Buy", "Buy", {110.0f, 44.0f}, Color::fromHex(0x2e9e5b), {1.0f, 0.5f}, {-14.0f, 0.0f})
            .onClick.bind(*expansions, "Buy", Json::array({offer.name}));
        expansions->rows.emplace_back(row.gameObject());
    }
}

// The laptop's licences page: a row per licence with the goods it opens, what it costs or the
// store level it waits for, and Buy.
#include "catalog/Catalog.h"
#include "growth/Licences.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFactory.h"
#include "scenekit/SceneKit.h"
#include "scenes/store/LaptopPages.h"
#include "scenes/store/StoreAreas.h"

#include <string>

void buildLaptopLicencesPage(LaptopPageContext& ctx) {
    using namespace storescene;
    Transform& p = ctx.page;
    Licences* licences = ctx.store.world.findFirst<Licences>(true); // built with the store's shelves
    if (!licences) return;
    Label& heading = ui::createLabel(p, "LicencesHeading", "Licences open new goods to order", 24.0f,
                                     TextAnchor::MiddleLeft, {600.0f, 34.0f});
    heading.setColor(Color::fromHex(0x9fb3c8));
    heading.wrap = false;
    heading.bestFit = true;
    heading.minSize = 14.0f;
    heading.maxSize = 24.0f;
    RectTransform& top = rectOf(heading);
    top.anchorMin = top.pivot = Vec2(0.0f, 1.0f);
    top.anchorMax = Vec2(1.0f, 1.0f);
    top.sizeDelta = Vec2(-60.0f, 34.0f);
    top.anchoredPosition = Vec2(30.0f, 0.0f);
    ScrollRect& list = ui::createScrollList(p, "LicenceList", true, {520.0f, 300.0f}, 8.0f);
    RectTransform& area = rectOf(list);
    area.anchorMin = Vec2(0.0f);
    area.anchorMax = Vec2(1.0f);
    area.sizeDelta = Vec2(-60.0f, -(44.0f + 20.0f));
    area.anchoredPosition = Vec2(0.0f, -12.0f);
    for (const LicenceOffer& offer : licences->offers.licences) {
        std::string goods;
        for (const CatalogEntry& e : Catalog::builtIn().goods)
            if (e.licence == offer.name) goods += (goods.empty() ? "" : ", ") + e.itemName;
        Image& row = ui::createImage(list.content->transform(), offer.name + " Row", Color::fromHex(0x26303c),
                                     {520.0f, 92.0f});
        ui::roundCorners(row, 10.0f);
        Transform& r = row.transform();
        Label& name = ui::createLabel(r, "Name", offer.name, 22.0f, TextAnchor::MiddleLeft, {300.0f, 30.0f});
        name.bold = true;
        rectOf(name).place({0.0f, 1.0f}, {300.0f, 30.0f}, {14.0f, -8.0f});
        Label& opens = ui::createLabel(r, "Goods", goods, 16.0f, TextAnchor::UpperLeft, {0.0f, 44.0f});
        opens.bestFit = true;
        opens.minSize = 11.0f;
        opens.maxSize = 16.0f;
        opens.setColor(Color::fromHex(0x9fb3c8));
        RectTransform& o = rectOf(opens);
        o.anchorMin = o.pivot = Vec2(0.0f, 0.0f);
        o.anchorMax = Vec2(1.0f, 0.0f);
        o.sizeDelta = Vec2(-(14.0f + 300.0f), 44.0f);
        o.anchoredPosition = Vec2(14.0f, 6.0f);
        Label& status = ui::createLabel(r, "Status", "", 18.0f, TextAnchor::MiddleRight, {170.0f, 30.0f});
        status.bold = true;
        status.wrap = false;
        status.bestFit = true;
        status.minSize = 12.0f;
        status.maxSize = 18.0f;
        status.setColor(Color::fromHex(0xffe08a));
        rectOf(status).place({1.0f, 1.0f}, {170.0f, 30.0f}, {-136.0f, -10.0f});
        captioned(r, "Buy", "Buy", {110.0f, 44.0f}, Color::fromHex(0x2e9e5b), {1.0f, 0.5f}, {-14.0f, 0.0f})
            .onClick.bind(*licences, "Buy", Json::array({offer.name}));
        licences->rows.emplace_back(row.gameObject());
    }
}

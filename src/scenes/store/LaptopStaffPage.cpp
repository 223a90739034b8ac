// The laptop's staff page: one row a job with its wage, who holds it or what hiring waits for, and
// its Hire / Let Go button.
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/scene/ObjectPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenekit/SceneKit.h"
#include "scenes/store/LaptopPages.h"
#include "scenes/store/StorePaths.h"
#include "staff/StaffPage.h"
#include "staff/StaffRoster.h"

namespace {

using namespace storescene;

const Color kCaption = Color::fromHex(0x9fb3c8);

Label& rowLabel(Transform& row, const std::string& name, const std::string& text, float size, Vec2 at,
                float width, Color colour, bool bold = false) {
    Label& l = ui::createLabel(row, name, text, size, TextAnchor::MiddleLeft, {width, 36.0f});
    rectOf(l).place({0.0f, 0.5f}, {width, 36.0f}, at);
    rectOf(l).pivot = {0.0f, 0.5f};
    l.bold = bold;
    l.setColor(colour);
    return l;
}

} // namespace

void buildLaptopStaffPage(LaptopPageContext& ctx) {
    Transform& p = ctx.page;
    // The roster comes with the staff, built after the laptop; it finds this page then.
    StaffPage& page = p.gameObject().addComponent<StaffPage>();
    Label& heading =
        ui::createLabel(p, "StaffHeading", "Staff", 24.0f, TextAnchor::MiddleLeft, {520.0f, 34.0f});
    heading.setColor(kCaption);
    rectOf(heading).place({0.0f, 1.0f}, {520.0f, 34.0f}, {30.0f, 0.0f});
    Label& note = ui::createLabel(p, "Note", "Wages are paid from the balance when a day ends.", 18.0f,
                                  TextAnchor::MiddleLeft, {600.0f, 30.0f});
    rectOf(note).place({0.0f, 1.0f}, {600.0f, 30.0f}, {30.0f, -34.0f});
    note.setColor(kCaption);

    struct Job {
        const char* role;
        const char* rowName;
        const char* duty;
    };
    const Job jobs[] = {{StaffRoster::kCashier, "CashierRow", "Bills customers at the counter"},
                        {StaffRoster::kStocker, "StockerRow", "Carries boxes to the shelves"}};
    float y = -80.0f;
    for (const Job& job : jobs) {
        // As wide as the page, less its margins.
        Image& row = ui::createImage(p, job.rowName, Color{0.14f, 0.17f, 0.22f, 1.0f}, {0.0f, 110.0f});
        ui::roundCorners(row, 12.0f);
        RectTransform& area = rectOf(row);
        area.anchorMin = {0.0f, 1.0f};
        area.anchorMax = {1.0f, 1.0f};
        area.pivot = {0.5f, 1.0f};
        area.sizeDelta = {-60.0f, 110.0f};
        area.anchoredPosition = {0.0f, y};
        Transform& r = row.transform();
        // The job and its duty on the left, the wage and who holds it beside them, the button right.
        rowLabel(r, "Role", job.role, 26.0f, {20.0f, 18.0f}, 190.0f, Color::white(), true);
        rowLabel(r, "Duty", job.duty, 16.0f, {20.0f, -22.0f}, 190.0f, kCaption);
        StaffPage::Row entry;
        entry.role = job.role;
        entry.wageText = rowLabel(r, "Wage", "", 20.0f, {220.0f, 18.0f}, 170.0f, Color::fromHex(0xff9f8a));
        Label& status = rowLabel(r, "Status", "", 20.0f, {220.0f, -22.0f}, 170.0f, Color::fromHex(0xffe08a));
        status.bestFit = true;
        status.minSize = 12.0f;
        status.maxSize = 20.0f;
        entry.statusText = status;
        Button& action = captioned(r, objectName(storepath::kStaffRowAction), "Hire", {110.0f, 52.0f},
                                   Color::fromHex(0x2e9e5b), {1.0f, 0.5f}, {-16.0f, 0.0f});
        action.onClick.bind(page, "Toggle", Json::array({job.role}));
        if (Transform* caption = action.transform().find("Text"))
            entry.actionText = *caption->gameObject().getComponent<Label>();
        page.rows.push_back(entry);
        y -= 126.0f;
    }
}

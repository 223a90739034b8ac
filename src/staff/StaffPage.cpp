#include "staff/StaffPage.h"

#include "core/MoneyText.h"
#include "growth/StoreLevel.h"
#include "platform/ui/Label.h"
#include "staff/StaffRoster.h"

namespace {
void setText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.get()) l->text = text;
}
} // namespace

void StaffPage::onEnable() {
    rosterToken_ = StaffRoster::rosterChanged.subscribe([this] { refresh(); });
    levelToken_ = StoreLevel::levelReached.subscribe([this](int32_t) { refresh(); });
    refresh();
}

void StaffPage::onDisable() {
    StaffRoster::rosterChanged.unsubscribe(rosterToken_);
    StoreLevel::levelReached.unsubscribe(levelToken_);
}

void StaffPage::Toggle(std::string role) {
    StaffRoster* staff = roster.get();
    if (!staff) return;
    if (staff->member(role))
        staff->Fire(role);
    else
        staff->Hire(role);
    refresh();
}

void StaffPage::refresh() {
    const StaffRoster* staff = roster.get();
    if (!staff) return;
    for (const Row& row : rows) {
        const StaffRole* job = staff->table.find(row.role);
        setText(row.wageText,
                job ? MoneyText::decimalDollars(Money::fromCents(job->wageCents)) + " a day" : "");
        if (const StaffMember* m = staff->member(row.role)) {
            setText(row.statusText, m->name);
            setText(row.actionText, "Let Go");
            continue;
        }
        const std::string why = staff->refusal(row.role);
        setText(row.statusText, why.empty() ? "Open" : why);
        setText(row.actionText, "Hire");
    }
}

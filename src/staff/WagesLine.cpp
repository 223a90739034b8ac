#include "staff/WagesLine.h"

#include "core/MoneyText.h"
#include "platform/ui/Label.h"
#include "staff/StaffRoster.h"

void WagesLine::onEnable() {
    show(true);
}

void WagesLine::update() {
    show(false);
}

void WagesLine::show(bool force) {
    const StaffRoster* staff = roster.get();
    const Money due = staff ? staff->wagesDue() : Money();
    if (!force && due == shown_) return;
    shown_ = due;
    if (Label* label = wagesText.get())
        label->text = due > Money() ? "-" + MoneyText::decimalDollars(due) : MoneyText::decimalDollars(due);
}

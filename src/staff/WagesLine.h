// WagesLine.h — the wages on the day-end screen: what the staff will be paid when the next day is
// started, under the day's figures.
#pragma once
#include "core/Money.h"
#include "platform/Component.h"

class Label;
class StaffRoster;

class WagesLine : public Component {
public:
    Ref<Label> wagesText;    // "-$150.00", or "$0.00" without staff
    Ref<StaffRoster> roster; // whose wages

    FIELDS(WagesLine, wagesText, roster)

protected:
    void onEnable() override;
    void update() override;

private:
    void show(bool force);
    Money shown_;
};

// StaffPage.h — the laptop's page of staff: one row a job (the cashier, the stocker) with its
// daily wage, who holds it or what hiring waits for, and the button that hires or lets them go.
#pragma once
#include "platform/Component.h"
#include "platform/Event.h"

#include <string>
#include <vector>

class Label;
class StaffRoster;

class StaffPage : public Component {
public:
    // One job's row (from the scene).
    struct Row {
        std::string role;
        Ref<Label> wageText;   // "$80.00 a day"
        Ref<Label> statusText; // "Maya", "Reach Level 3 To Hire", "Open"
        Ref<Label> actionText; // the button's caption: "Hire" or "Let Go"
        FIELDS(Row, role, wageText, statusText, actionText)
    };

    Ref<StaffRoster> roster;
    std::vector<Row> rows;

    // Bound to a row's button: hires for the job, or lets its holder go.
    void Toggle(std::string role);

    void refresh();

    FIELDS(StaffPage, roster, rows)
    BINDABLE(StaffPage, Toggle)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    EventToken rosterToken_ = 0;
    EventToken levelToken_ = 0;
};

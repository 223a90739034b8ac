// StaffRoster.h — the store's staff: who is hired (a cashier for the counter, a stocker for the
// shelves), hiring and firing from the laptop, and the wages paid when the day ends. Each role
// opens at a store level and earns a daily wage, both data in assets/staff.json.
//
// The roster is saved under "StaffRoster" in the frame it changes; the wages leave the balance in
// the frame the day's figures join the history, so the day's books and the balance are one
// commit. A member the balance cannot pay that day leaves, unpaid, with a notice: the balance
// never goes below zero for wages.
#pragma once
#include "core/Money.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Fields.h"
#include "platform/WorldEvent.h"

#include <cstdint>
#include <string>
#include <vector>

class StoreLevel;

// One role the store can hire for (assets/staff.json).
struct StaffRole {
    std::string role;      // "Cashier" or "Stocker"
    int32_t level = 1;     // the store level from which it can be hired
    int64_t wageCents = 0; // paid at each day's end, cents
    FIELDS(StaffRole, role, level, wageCents)
};

struct StaffTable {
    std::vector<StaffRole> roles;
    std::vector<std::string> names; // given in turn to those hired, one not in use

    FIELDS(StaffTable, roles, names)

    // The table in assets/staff.json; one with no roles (logged) when it is missing or malformed.
    static const StaffTable& builtIn();
    // False for a role named twice, a level below 1 or a wage that is negative or beyond a day's
    // ledger.
    bool valid() const;
    const StaffRole* find(const std::string& role) const;
};

// One member of staff as saved.
struct StaffMember {
    std::string role;
    std::string name;
    int64_t wageCents = 0; // the wage agreed when hired
    FIELDS(StaffMember, role, name, wageCents)
};

class StaffRoster : public Component {
public:
    static constexpr const char* kCashier = "Cashier";
    static constexpr const char* kStocker = "Stocker";

    // Settings (from the scene)
    Ref<GameObject> cashierTemplate; // the cashier's figure, instantiated on hiring
    Ref<GameObject> stockerTemplate; // the stocker's figure
    Ref<Transform> staffDoor;        // where staff come in each day and leave from
    Ref<StoreLevel> storeLevel;      // what hiring waits for
    StaffTable table = StaffTable::builtIn();

    // State
    std::vector<StaffMember> members;     // in the order hired; at most one of each role
    std::vector<Ref<GameObject>> figures; // the figure of each member, same order

    // Hires one of `role`; false with a notice when the store level is too low or the role is
    // taken, false (logged) for a role there is none of.
    bool Hire(std::string role);
    // Lets the member of `role` go; false when there is none.
    bool Fire(std::string role);

    // Why `role` cannot be hired now ("Reach Level 3 To Hire", "Hired"), or empty when it can.
    std::string refusal(const std::string& role) const;
    const StaffMember* member(const std::string& role) const;
    GameObject* figureOf(const std::string& role) const;
    // The wages the day's end will pay.
    Money wagesDue() const;
    // Pays each member in hiring order while the balance covers the wage; those it cannot pay
    // leave with a notice. Runs when the player ends the day.
    void PayWages();

    // Raised after a hire, a firing or a member leaving.
    static inline WorldEvent<void()> rosterChanged;

    FIELDS(StaffRoster, cashierTemplate, stockerTemplate, staffDoor, storeLevel, members, figures)
    BINDABLE(StaffRoster, Hire, Fire, PayWages)

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    void load();
    void save();
    void comeIn(size_t index);
    void leave(size_t index);
    std::string nextName() const;
    int32_t level() const;

    bool loaded_ = false; // the saved roster was read: from now on it may be written
    EventToken dayEndingToken_ = 0;
};

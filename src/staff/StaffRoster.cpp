#include "staff/StaffRoster.h"

#include "commerce/CoinsDesk.h"
#include "core/DayLedger.h"
#include "core/GamePrefs.h"
#include "core/GlobalFlags.h"
#include "core/Notification.h"
#include "core/SavedKeys.h"
#include "growth/StoreLevel.h"
#include "platform/AssetPath.h"
#include "platform/GameObject.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "staff/Cashier.h"
#include "staff/NameTag.h"
#include "staff/Stocker.h"

#include <algorithm>
#include <fstream>
#include <sstream>

// ---- The table -----------------------------------------------------------------------------------------

const StaffTable& StaffTable::builtIn() {
    static const StaffTable table = [] {
        StaffTable t;
        const std::string path = AssetPath::file("staff.json").string();
        std::ifstream in(path);
        std::stringstream text;
        if (in) text << in.rdbuf();
        if (!in || !JsonRecord::fromJson(text.str(), t) || !t.valid()) {
            Log::error("The staff roles in '" + path + "' cannot be read; nobody can be hired");
            t = StaffTable{};
        }
        return t;
    }();
    return table;
}

bool StaffTable::valid() const {
    for (size_t i = 0; i < roles.size(); ++i) {
        const StaffRole& r = roles[i];
        if (r.role.empty() || r.level < 1 || r.wageCents < 0 || r.wageCents > DayLedger::kMaxAmount.cents())
            return false;
        for (size_t j = 0; j < i; ++j)
            if (roles[j].role == r.role) return false;
    }
    return true;
}

const StaffRole* StaffTable::find(const std::string& role) const {
    for (const StaffRole& r : roles)
        if (r.role == role) return &r;
    return nullptr;
}

// ---- Lifecycle -----------------------------------------------------------------------------------------

void StaffRoster::start() {
    load();
    for (size_t i = 0; i < members.size(); ++i)
        comeIn(i);
}

void StaffRoster::onEnable() {
    dayEndingToken_ = TimeManagerShared::dayEnding.subscribe([this] { PayWages(); });
}

void StaffRoster::onDisable() {
    TimeManagerShared::dayEnding.unsubscribe(dayEndingToken_);
}

void StaffRoster::load() {
    loaded_ = true;
    members.clear();
    const Prefs* prefs = _GamePrefs::store();
    if (!prefs || !prefs->hasKey(SavedKeys::StaffRoster)) return;
    std::vector<StaffMember> saved;
    const Json list = Json::parse(prefs->getString(SavedKeys::StaffRoster), nullptr, false);
    if (list.is_discarded() || !FieldJson<std::vector<StaffMember>>::read(list, saved)) {
        Log::error("The saved staff roster cannot be read; the store starts without staff");
        return;
    }
    for (StaffMember& m : saved) {
        // A role the table no longer has, a second of a role or a wage that is no amount is left out.
        if (!table.find(m.role) || member(m.role) || m.wageCents < 0 ||
            m.wageCents > DayLedger::kMaxAmount.cents()) {
            Log::error("The saved staff roster has a member that cannot work here; left out: " + m.role +
                       " " + m.name);
            continue;
        }
        members.push_back(std::move(m));
    }
}

void StaffRoster::save() {
    if (!loaded_) return;
    if (Prefs* prefs = _GamePrefs::store())
        prefs->setString(SavedKeys::StaffRoster, FieldJson<std::vector<StaffMember>>::write(members).dump());
}

// ---- Hiring and firing ---------------------------------------------------------------------------------

int32_t StaffRoster::level() const {
    if (const StoreLevel* store = storeLevel.get()) return store->level;
    const Prefs* prefs = _GamePrefs::store();
    return prefs ? prefs->getInt(SavedKeys::StoreLevel, 1) : 1;
}

std::string StaffRoster::refusal(const std::string& role) const {
    const StaffRole* r = table.find(role);
    if (!r) return "No Such Job";
    if (member(role)) return "Hired";
    if (level() < r->level) return "Reach Level " + std::to_string(r->level) + " To Hire";
    return {};
}

bool StaffRoster::Hire(std::string role) {
    if (!loaded_) load();
    const StaffRole* r = table.find(role);
    if (!r) {
        Log::error("StaffRoster: there is no job of " + role);
        return false;
    }
    if (const std::string why = refusal(role); !why.empty()) {
        Notification::ShowNotification(why);
        return false;
    }
    members.push_back({role, nextName(), r->wageCents});
    save();
    comeIn(members.size() - 1);
    Notification::ShowNotification(members.back().name + " Joined As " + role);
    rosterChanged.in(world()).raise();
    return true;
}

bool StaffRoster::Fire(std::string role) {
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].role == role) {
            Notification::ShowNotification(members[i].name + " Was Let Go");
            leave(i);
            save();
            rosterChanged.in(world()).raise();
            return true;
        }
    return false;
}

std::string StaffRoster::nextName() const {
    for (const std::string& name : table.names)
        if (std::none_of(members.begin(), members.end(),
                         [&](const StaffMember& m) { return m.name == name; }))
            return name;
    return "Staff " + std::to_string(members.size() + 1);
}

const StaffMember* StaffRoster::member(const std::string& role) const {
    for (const StaffMember& m : members)
        if (m.role == role) return &m;
    return nullptr;
}

GameObject* StaffRoster::figureOf(const std::string& role) const {
    for (size_t i = 0; i < members.size() && i < figures.size(); ++i)
        if (members[i].role == role) return figures[i].get();
    return nullptr;
}

// ---- Wages ---------------------------------------------------------------------------------------------

Money StaffRoster::wagesDue() const {
    Money due;
    for (const StaffMember& m : members)
        due += Money::fromCents(m.wageCents);
    return due;
}

void StaffRoster::PayWages() {
    if (!loaded_) load();
    CoinsDesk& desk = world().system<CoinsDesk>();
    bool changed = false;
    for (size_t i = 0; i < members.size();) {
        const Money wage = Money::fromCents(members[i].wageCents);
        if (desk.spend(wage)) {
            DayLedger::recordWages(wage);
            ++i;
            continue;
        }
        Notification::ShowNotification(members[i].name + " Left Unpaid");
        Log::info("StaffRoster: " + members[i].name + " left: the balance could not pay " + wage.text());
        leave(i);
        changed = true;
    }
    if (changed) {
        save();
        rosterChanged.in(world()).raise();
    }
}

// ---- Figures -------------------------------------------------------------------------------------------

void StaffRoster::comeIn(size_t index) {
    figures.resize(members.size());
    const StaffMember& m = members[index];
    GameObject* original = (m.role == kCashier ? cashierTemplate : stockerTemplate).get();
    if (!original) return;
    const Transform* door = staffDoor.get();
    GameObject& figure = door ? world().instantiate(*original, door->position(), door->rotation())
                              : world().instantiate(*original);
    figure.setName(m.role + " " + m.name);
    if (NameTag* tag = figure.getComponentInChildren<NameTag>()) tag->Show(m.name);
    figures[index] = figure;
}

void StaffRoster::leave(size_t index) {
    if (index < figures.size()) {
        if (GameObject* figure = figures[index].get()) {
            // What they carry stays in the store; a payment they were taking goes to the player.
            if (Stocker* stocker = figure->getComponent<Stocker>()) stocker->dropBox();
            if (Cashier* cashier = figure->getComponent<Cashier>()) cashier->leaveCounter();
            world().destroy(*figure);
        }
        figures.erase(figures.begin() + std::ptrdiff_t(index));
    }
    members.erase(members.begin() + std::ptrdiff_t(index));
}

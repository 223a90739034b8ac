#include "growth/PlacedShelves.h"

#include "core/SavedKeys.h"
#include "core/SavedList.h"
#include "growth/StoreFloor.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "stock/Shelf.h"
#include "store/StoreManger.h"

#include <algorithm>
#include <cmath>

placement::Pose PlacedShelves::preview(Vec2 aim, int turns) {
    if (!floorRead_) {
        rules_.plan = placement::readStoreFloor(world(), room, entrance);
        floorRead_ = true;
    }
    return rules_.place(shape, aim, turns);
}

Shelf* PlacedShelves::Place(const std::string& shelfType, Vec2 aim, int turns) {
    refreshFloor();
    const placement::Pose pose = preview(aim, turns);
    if (!pose.allowed()) {
        Log::warning("A " + shelfType +
                     " shelf unit cannot stand there: " + placement::verdictName(pose.verdict));
        return nullptr;
    }
    PlacedUnit unit{"Shelf" + std::to_string(nextNumber), shelfType, pose.centre.x, pose.centre.y,
                    pose.turns};
    Shelf* shelf = build(unit);
    if (!shelf) return nullptr;
    // The unit's collider becomes part of what customers walk round: the mesh is built again
    // around it only.
    if (const BoxCollider* box = shelf->gameObject().getComponent<BoxCollider>()) {
        NavMeshSource& source = shelf->gameObject().addComponent<NavMeshSource>();
        source.kind = NavMeshSourceKind::Obstacle;
        source.center = box->center;
        source.size = box->size;
        Vec3 min, max;
        source.worldBounds(min, max);
        world().system<Navigation>().rebuildArea(min, max);
    }
    if (StoreManger* store = registry.get()) {
        const bool listed = std::any_of(store->shelves.begin(), store->shelves.end(),
                                        [&](const Ref<Shelf>& s) { return s.get() == shelf; });
        if (!listed) store->shelves.emplace_back(*shelf);
    }
    units.push_back(unit);
    ++nextNumber;
    save();
    refreshFloor();
    return shelf;
}

void PlacedShelves::restore() {
    Prefs* prefs = &world().system<Prefs>();
    if (!prefs) return;
    const int32_t savedNext = prefs->getInt(SavedKeys::PlacedShelfNext, 1);
    std::vector<PlacedUnit> saved;
    const SavedList::ReadResult read =
        SavedList::read(*prefs, SavedKeys::PlacedShelves, saved, [](const PlacedUnit& u) {
            return u.name.size() > 5 && u.name.rfind("Shelf", 0) == 0 && std::isfinite(u.x) &&
                   std::isfinite(u.z) && u.turns >= 0 && u.turns < 4;
        });
    if (read.status == SavedList::Read::Unreadable || read.rejected > 0)
        Log::error("Placed shelves: the saved list " +
                   std::string(read.status == SavedList::Read::Unreadable ? "cannot be read"
                                                                          : "holds damaged units, left out") +
                   "; the units that can be read stand");
    nextNumber = std::max(savedNext, 1);
    units.clear();
    for (const PlacedUnit& unit : saved) {
        // A number at or above the saved next one would be handed out again: move the next one past it.
        const int32_t number = std::atoi(unit.name.c_str() + 5);
        nextNumber = std::max(nextNumber, number + 1);
        if (unit.sold)
            units.push_back(unit);
        else if (build(unit))
            units.push_back(unit);
        else
            Log::error("Placed shelves: a saved unit of type '" + unit.shelfType + "' cannot be built");
    }
}

const PlacedUnit* PlacedShelves::unit(const std::string& name) const {
    for (const PlacedUnit& u : units)
        if (u.name == name && !u.sold) return &u;
    return nullptr;
}

Shelf* PlacedShelves::shelfOf(const std::string& name) const {
    if (!unit(name)) return nullptr;
    for (const Transform* child : transform().children())
        if (child->gameObject().name() == name) return child->gameObject().getComponent<Shelf>();
    return nullptr;
}

bool PlacedShelves::holdsNoGoods(const std::string& name) const {
    const Shelf* shelf = shelfOf(name);
    return shelf && shelf->IsEmpty() && shelf->itemsWithCustomers == 0;
}

int PlacedShelves::standing() const {
    return int(std::count_if(units.begin(), units.end(), [](const PlacedUnit& u) { return !u.sold; }));
}

bool PlacedShelves::TakeDown(const std::string& name, bool sold) {
    Shelf* shelf = shelfOf(name);
    if (!shelf) {
        Log::error("Placed shelves: no standing unit is named '" + name + "'");
        return false;
    }
    if (!holdsNoGoods(name)) {
        Log::warning("Placed shelves: " + name + " holds goods and stays");
        return false;
    }
    if (StoreManger* store = registry.get())
        std::erase_if(store->shelves, [&](const Ref<Shelf>& s) { return s.get() == shelf || !s; });
    // Out of the nav mesh's sources before its tiles are built again; gone at the frame's end.
    // Switched off, the shelf saves what it holds one last time: the empty record is written after.
    Vec3 min(0.0f), max(0.0f);
    const NavMeshSource* source = shelf->gameObject().getComponent<NavMeshSource>();
    if (source) source->worldBounds(min, max);
    shelf->gameObject().setActive(false);
    std::vector<ShelfInfo> none;
    shelf->SaveData(none);
    world().destroy(shelf->gameObject());
    if (sold)
        for (PlacedUnit& u : units)
            if (u.name == name && !u.sold) u.sold = true;
    if (!sold) std::erase_if(units, [&](const PlacedUnit& u) { return u.name == name && !u.sold; });
    save();
    if (source) world().system<Navigation>().rebuildArea(min, max);
    refreshFloor();
    return true;
}

Shelf* PlacedShelves::build(const PlacedUnit& unit) {
    if (!buildUnit) return nullptr;
    return buildUnit(transform(), unit);
}

void PlacedShelves::save() {
    Prefs* prefs = &world().system<Prefs>();
    if (!prefs) return;
    SavedList::write(*prefs, SavedKeys::PlacedShelves, units);
    prefs->setInt(SavedKeys::PlacedShelfNext, nextNumber);
}

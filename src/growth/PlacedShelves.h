// PlacedShelves.h — the shelf units the player has placed in the store, beside its own nine. A
// unit is placed only where the placement rules allow it; each gets a name never used before
// ("Shelf" + a number that only grows), so its shelf save key (this object's name + its own) is
// never one an earlier unit used. The list and the next number are saved in the frame of the
// placement; the customers' nav mesh is rebuilt around the new unit, which it carves out.
#pragma once
#include "growth/ShelfPlacement.h"
#include "platform/Component.h"
#include "platform/Fields.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Shelf;
class StoreManger;

// One placed unit as saved.
struct PlacedUnit {
    std::string name;      // "Shelf" + number, unique for the store's life
    std::string shelfType; // the goods it holds, as the built-in shelves' types
    float x = 0.0f;        // centre on the floor, world units
    float z = 0.0f;
    int32_t turns = 0; // quarter turns, 0..3; 0 faces the entrance
    bool sold = false; // sold back: kept in the list so the books can say what it brought

    FIELDS(PlacedUnit, name, shelfType, x, z, turns, sold)
};

class PlacedShelves : public Component {
public:
    // Builds a unit's objects under this one; null for a type the store cannot build. From the scene.
    using UnitBuilder = std::function<Shelf*(Transform& group, const PlacedUnit& unit)>;
    UnitBuilder buildUnit;
    Ref<StoreManger> registry;  // customers choose among its shelves
    placement::FloorRect room;  // the inner faces of the store's walls
    Vec2 entrance{0.0f};        // where customers come in
    placement::UnitShape shape; // every unit's footprint

    // State
    std::vector<PlacedUnit> units; // in the order placed
    int32_t nextNumber = 1;        // the number the next unit's name takes

    // The pose a unit would take for an aim and turn, with the rules' verdict. The floor is read
    // from the store once and again after each placement (or refreshFloor), not on every call.
    placement::Pose preview(Vec2 aim, int turns);
    void refreshFloor() { floorRead_ = false; }
    // Places a unit where the rules allow it; null (and a logged reason) where they do not.
    Shelf* Place(const std::string& shelfType, Vec2 aim, int turns);
    // Builds the saved units again: called once by the scene before the nav mesh is baked.
    void restore();

    // The standing unit of that name, or null.
    const PlacedUnit* unit(const std::string& name) const;
    Shelf* shelfOf(const std::string& name) const;
    // Whether the unit holds no goods, none with customers either: only then may it be taken down.
    bool holdsNoGoods(const std::string& name) const;
    // Takes a unit that holds no goods down: its objects go, customers walk where it stood, its
    // shelf key is overwritten with an empty record (no key is ever deleted) and the list is saved,
    // with the unit marked sold or, moved, left out. False (logged) for an unknown or stocked unit.
    bool TakeDown(const std::string& name, bool sold);
    int standing() const; // units standing now

    FIELDS(PlacedShelves, registry, units, nextNumber)

private:
    Shelf* build(const PlacedUnit& unit);
    void save();

    placement::ShelfPlacement rules_;
    bool floorRead_ = false;
};

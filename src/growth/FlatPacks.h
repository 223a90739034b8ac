// FlatPacks.h — the shelf units bought and not yet standing in the store, each in its flat box.
// The list is saved in the frame a unit is bought, placed or taken down, beside the money and the
// placed units, so a bought unit is always in exactly one of the two lists. Boxes are laid out at
// their spot by the drop-off when the store starts, wherever they were carried or thrown before.
#pragma once
#include "growth/ShelfPlacement.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Fields.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class FlatPack;
class PlacedShelves;
class Shelf;
class ShelfGhost;

// One bought unit in its box, as saved.
struct FlatPackRecord {
    std::string shelfType;
    FIELDS(FlatPackRecord, shelfType)
};

class FlatPacks : public Component {
public:
    // Builds a box for a unit of `shelfType` under this object; from the scene.
    using BoxBuilder = std::function<FlatPack*(Transform& parent, const std::string& shelfType)>;
    BoxBuilder buildBox;
    Ref<ShelfGhost> ghost;     // placement mode, entered with a box
    Ref<PlacedShelves> placed; // the units standing in the store
    float stackStep = 0.22f;   // m between boxes piled at the spot

    // State
    std::vector<FlatPackRecord> boxes; // in the order bought

    // Adds a box of `shelfType` (bought, or a unit taken down) and saves; it lies at `at`, or on the
    // pile at this object's place.
    FlatPack* Add(const std::string& shelfType, std::optional<Vec3> at = std::nullopt);
    int count(const std::string& shelfType) const;
    bool placing() const;
    bool inStore(Vec3 position) const;
    // Carried in the store: placement mode for the unit in `box`; the box is used once it stands.
    void Use(FlatPack& box);
    // Builds the saved boxes again: called once by the scene.
    void restore();

    FIELDS(FlatPacks, ghost, placed, stackStep, boxes)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void unitPlaced(Shelf& shelf);
    FlatPack* spawn(const std::string& shelfType, std::optional<Vec3> at);
    void save();

    Ref<FlatPack> unpacking_; // the box whose unit is being placed
    EventToken placedToken_ = 0;
};

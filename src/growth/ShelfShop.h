// ShelfShop.h — the laptop's shelves page: buys shelf units (paid from the balance like goods, the
// unit's flat box left at the drop-off in the same frame), and lists the units standing in the
// store, each with Pick Up (an empty unit goes back into its box where it stood, to be placed
// again) and Sell (an empty unit goes for half its price). The store's own nine are not listed.
#pragma once
#include "growth/GrowthOffers.h"
#include "platform/Component.h"

#include <string>
#include <vector>

class FlatPacks;
class Label;
class PlacedShelves;

class ShelfShop : public Component {
public:
    // Settings (from the scene)
    Ref<FlatPacks> packs;
    Ref<PlacedShelves> placed;
    Ref<GameObject> unitRow; // template of a standing unit's row: "Name", "Pick Up", "Sell"
    Ref<Transform> unitRows; // parent of those rows
    Ref<Label> emptyText;    // shown while no unit stands
    GrowthOffers offers = GrowthOffers::builtIn();

    // True when bought; false (with a notice) when the balance is short or the type is not sold.
    bool Buy(std::string shelfType);
    bool PickUp(std::string unitName);
    bool SellBack(std::string unitName);

    FIELDS(ShelfShop, packs, placed, unitRow, unitRows, emptyText)
    BINDABLE(ShelfShop, Buy, PickUp, SellBack)

protected:
    void lateUpdate() override;

private:
    void listUnits();
    std::vector<std::string> listed_{"-"}; // the unit names the rows show, and whether each may go
};

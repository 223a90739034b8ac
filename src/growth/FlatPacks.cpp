#include "growth/FlatPacks.h"

#include "core/GamePrefs.h"
#include "core/Interactor.h"
#include "core/Notification.h"
#include "core/SavedKeys.h"
#include "core/SavedList.h"
#include "growth/FlatPack.h"
#include "growth/PlacedShelves.h"
#include "growth/ShelfGhost.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"

#include <algorithm>

void FlatPacks::onEnable() {
    placedToken_ = ShelfGhost::unitPlaced.subscribe([this](Shelf& shelf) { unitPlaced(shelf); });
}

void FlatPacks::onDisable() {
    ShelfGhost::unitPlaced.unsubscribe(placedToken_);
}

FlatPack* FlatPacks::Add(const std::string& shelfType, std::optional<Vec3> at) {
    boxes.push_back({shelfType});
    save();
    return spawn(shelfType, at);
}

int FlatPacks::count(const std::string& shelfType) const {
    return int(std::count_if(boxes.begin(), boxes.end(),
                             [&](const FlatPackRecord& r) { return r.shelfType == shelfType; }));
}

bool FlatPacks::placing() const {
    const ShelfGhost* g = ghost.get();
    return g && g->placing();
}

bool FlatPacks::inStore(Vec3 position) const {
    const PlacedShelves* units = placed.get();
    if (!units) return false;
    const placement::FloorRect& room = units->room;
    return position.x > room.min.x && position.x < room.max.x && position.z > room.min.y &&
           position.z < room.max.y;
}

void FlatPacks::Use(FlatPack& box) {
    ShelfGhost* g = ghost.get();
    if (!g || g->placing()) return;
    const Interactor* who = box.carrier.get();
    if (!who || !inStore(who->transform().position())) {
        Notification::ShowNotification("Take It Into The Store");
        return;
    }
    unpacking_ = box;
    g->Begin(box.shelfType);
}

// The unit stands: its box is used up, in the frame of the placement (the placed list was saved
// a moment ago, so both lists change in one commit).
void FlatPacks::unitPlaced(Shelf&) {
    FlatPack* box = unpacking_.get();
    unpacking_.reset();
    if (!box) return;
    const auto record = std::find_if(boxes.begin(), boxes.end(),
                                     [&](const FlatPackRecord& r) { return r.shelfType == box->shelfType; });
    if (record == boxes.end()) {
        Log::error("Flat packs: a " + box->shelfType + " unit was placed from a box the list does not hold");
        return;
    }
    boxes.erase(record);
    save();
    if (Interactor* who = box->carrier.get()) {
        who->collectedItem.reset();
        who->isPicked = false;
        who->interactable.reset();
        if (GameObject* button = who->throwButton.get()) button->setActive(false);
    }
    box->gameObject().setActive(false);
    world().destroy(box->gameObject());
}

void FlatPacks::restore() {
    Prefs* prefs = _GamePrefs::store();
    if (!prefs) return;
    const SavedList::ReadResult read =
        SavedList::read(*prefs, SavedKeys::PlacedShelfBoxes, boxes,
                        [](const FlatPackRecord& r) { return !r.shelfType.empty(); });
    if (read.status == SavedList::Read::Unreadable || read.rejected > 0)
        Log::error("Flat packs: the saved boxes " +
                   std::string(read.status == SavedList::Read::Unreadable
                                   ? "cannot be read"
                                   : "hold damaged entries, left out") +
                   "; the boxes that can be read are at the drop-off");
    for (const FlatPackRecord& record : boxes)
        if (!spawn(record.shelfType, std::nullopt))
            Log::error("Flat packs: a saved box of type '" + record.shelfType +
                       "' cannot be built; kept in the save");
}

FlatPack* FlatPacks::spawn(const std::string& shelfType, std::optional<Vec3> at) {
    if (!buildBox) return nullptr;
    FlatPack* box = buildBox(transform(), shelfType);
    if (!box) return nullptr;
    box->packs = *this;
    // On the pile: above the boxes lying there now.
    const int lying = int(transform().children().size()) - 1;
    box->transform().setPosition(at ? *at
                                    : transform().position() + Vec3(0.0f, stackStep * float(lying), 0.0f));
    return box;
}

void FlatPacks::save() {
    Prefs* prefs = _GamePrefs::store();
    if (!prefs) return;
    SavedList::write(*prefs, SavedKeys::PlacedShelfBoxes, boxes);
}

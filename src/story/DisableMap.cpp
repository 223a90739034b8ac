#include "story/DisableMap.h"

#include "core/Instruction.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Canvas.h"
#include "stock/StoreAccess.h"
#include "story/StoreStage.h"

// The stage is read as the rest of the story reads it, so the line never contradicts what the
// player sees (a damaged "StorePurchased" of 2 still shows the store for sale).
const char* DisableMap::instructionOnEntering(const Prefs& prefs) {
    switch (savedStoreStage(prefs)) {
    case StoreStage::ForSale:
        return "Go To Dealer And Purchase Store.";
    case StoreStage::Dirty:
        return "Go To Store & Turn On Lights.";
    case StoreStage::OpenForBusiness:
        break;
    }
    if (Store::IsStoreEmpty()) return "Head To The Laptop On The Checkout Counter.";
    if (!Store::GetStoreStatus()) return "Go Outside And Open Store.";
    return nullptr;
}

void DisableMap::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(kPlayerTag)) return;
    if (Canvas* map = miniMap.get()) map->setEnabled(false);
    if (const char* instruction = instructionOnEntering(world().system<Prefs>()))
        Instruction::ShowInst(instruction);
}

void DisableMap::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag(kPlayerTag)) return;
    if (Canvas* map = miniMap.get()) map->setEnabled(true);
}

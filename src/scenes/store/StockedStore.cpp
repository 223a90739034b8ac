#include "scenes/store/StockedStore.h"
#include "daycycle/TimeManager.h"
#include "platform/Prefs.h"
#include "platform/Registered.h"
#include "platform/World.h"
#include "platform/render/DrawList2D.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameScenes.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"
#include "stock/StoreAccess.h"
#include "store/CustomerManger.h"
#include "store/StoreManger.h"
#include "story/StoreStage.h"

void stockEveryShelf(World& world) {
    for (Shelf* shelf : world.findAll<Shelf>()) {
        for (int i = 0; i < Items::GetItemCount(); ++i) {
            Collectable* goods = Items::GetCollectableByIndex(i);
            if (!goods || goods->itemInfo.shelfType != shelf->itemInfo.shelfType) continue;
            if (!shelf->IsEmpty() && shelf->itemInfo.ID != goods->itemInfo.ID) break;
            shelf->itemInfo.ID = goods->itemInfo.ID;
            shelf->itemInfo.itemName = goods->itemInfo.itemName;
            shelf->itemInfo.price = goods->itemInfo.price;
            shelf->PlaceOnShelfFromStotage(*goods, shelf->capacity() - shelf->ItemCount());
            break;
        }
    }
}

void loadStore(World& world) {
    world.system<UiOverlay>().painted = false;
    skipToWorkingStore(world.system<Prefs>());
    SceneManager& scenes = world.system<SceneManager>();
    registerGameScenes(scenes);
    scenes.load("Store");
    scenes.applyPendingLoads();
}

void openForCustomers(World& world, CustomerManger& spawner, int customers) {
    spawner.maxCustomers = customers;
    spawner.delayBetweenCustomers = 0.25f;
    for (TimeManager* clock : world.findAll<TimeManager>())
        clock->realSecondsPerInGameMinute = 1e6f;
    world.step(2);
    stockEveryShelf(world);
    if (auto* registry = dynamic_cast<StoreManger*>(Registered<StoreRegistry>::current()))
        registry->OpenStore(true);
}

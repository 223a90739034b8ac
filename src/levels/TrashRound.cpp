#include "levels/TrashRound.h"

#include "cleaning/BroomCleaning.h"
#include "cleaning/GarbageCollector.h"
#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "story/Level.h"

void LevelTrash::awake() {
    GarbageCollector::totallObjectToCollect = total;
}

void TrashTally::onDisable() {
    // The task or the whole group going away is not this piece being collected.
    if (gameObject().activeSelf()) return;
    GarbageCollector* counter = collector.get();
    if (!counter) return;
    counter->itemCollected();
    if (counter->itemsCollected % GarbageCollector::kItemsPerBag == 0)
        if (GameObject* bag = counter->garbageBag.get()) {
            // The bag just left is the newest child beside the template: it gets a name of its own,
            // and the next one a place of its own.
            Transform& template_ = bag->transform();
            if (Transform* shelf = template_.parent(); shelf && shelf->childCount() > 0)
                if (Transform* newest = shelf->child(shelf->childCount() - 1); newest != &template_)
                    newest->gameObject().setName(
                        bag->name() +
                        std::to_string(counter->itemsCollected / GarbageCollector::kItemsPerBag));
            template_.setPosition(template_.position() + bagStep);
        }
    if (Transform* group = home.get()) transform().setParent(group, true);
}

void BagCarry::lateUpdate() {
    const Transform* hands = carrier.get();
    if (!hands || transform().parent() != hands) return;
    const int carried = world().layers().nameToLayer(GameLayers::PickedObject);
    if (gameObject().layer() != carried) BroomCleaning::ChangeLayer(transform(), GameLayers::PickedObject);
}

void TaskDoneOnShow::onEnable() {
    if (Level* level = Level::instance.get()) level->taskComplete();
}

/*
 * Counts collected trash, mirrors the count in a label and sets out another bag each time a bagful
 * is reached.
 */
#include "cleaning/GarbageCollector.h"

#include "core/GamePrefs.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Label.h"

void GarbageCollector::start() {
    Label* label = objectCounter.get();
    Transform* panel = label ? label->transform().parent() : nullptr;
    if (!panel) return;
    const int32_t level = _GamePrefs::GetCurrentLevelNumber();
    // The counter's whole panel is shown on these three levels and hidden on the others.
    panel->gameObject().setActive(level == 4 || level == 7 || level == 9);
}

void GarbageCollector::update() {
    showCount();
}

std::string GarbageCollector::counterText() const {
    return std::to_string(itemsCollected) + " / " + std::to_string(totallObjectToCollect);
}

void GarbageCollector::showCount() {
    if (Label* label = objectCounter.get()) {
        // Written only when it changes: the label would otherwise be laid out again every frame.
        std::string text = counterText();
        if (label->text != text) label->text = std::move(text);
    }
}

void GarbageCollector::itemCollected() {
    ++itemsCollected;
    showCount();
    // The count is raised first, so zero never triggers a bag; with five items to a bag, the 5th
    // and 10th do.
    if (itemsCollected % kItemsPerBag == 0) GarbageCollected();
}

void GarbageCollector::GarbageCollected() {
    GameObject* bag = garbageBag.get();
    if (!bag) return;
    Transform& where = bag->transform();
    GameObject& copy = world().instantiate(*bag, where.position(), where.rotation(), where.parent());
    // The copy is activated explicitly, so the bag it is made from can itself stay inactive in the
    // scene.
    copy.setActive(true);
}

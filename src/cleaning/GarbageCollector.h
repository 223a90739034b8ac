// GarbageCollector.h — the collected-items counter of the trash levels: shows "collected / total"
// (its panel only on levels 4, 7 and 9) and leaves a garbage bag for every five items counted.
#pragma once
#include "core/GlobalFlags.h"
#include "platform/Component.h"

#include <cstdint>
#include <string>

class Label;

class GarbageCollector : public Component, public GarbageCollectorShared {
public:
    // totallObjectToCollect (GarbageCollectorShared): the total shown after the slash, reset to 0
    // by the scene registry when a game scene starts; also read by the bag drop zone.

    // Settings (from the scene)
    Ref<Label> objectCounter;   // the counter text; its parent is the counter panel
    Ref<GameObject> garbageBag; // template of the bag, placed where bags appear
    // State
    int32_t itemsCollected = 0; // items counted

    static constexpr int kItemsPerBag = 5;

    // Counts one item; the scene binds it to whatever collects.
    void itemCollected();
    // Leaves a new bag where the template stands.
    void GarbageCollected();
    std::string counterText() const;

    FIELDS(GarbageCollector, objectCounter, garbageBag, itemsCollected)
    BINDABLE(GarbageCollector, itemCollected, GarbageCollected)

protected:
    void start() override;
    void update() override;

private:
    void showCount();
};

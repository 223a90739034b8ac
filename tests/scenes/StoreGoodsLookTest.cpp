// What a placed appliance looks like in the store: the device on the shelf, not its packaging.
#include "WorkingStore.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameScenes.h"
#include "stock/Collectable.h"
#include "stock/StoreAccess.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// How many active objects below `t` (not `t` itself) are packaging.
int shownPackaging(const Transform& t) {
    int shown = 0;
    for (const Transform* child : t.children()) {
        if (!child->gameObject().activeSelf()) continue;
        shown += child->gameObject().name() == "Packaging";
        shown += shownPackaging(*child);
    }
    return shown;
}

TEST(StoreGoods, aPlacedTvOrLaptopShowsTheDeviceAndNoPackaging) {
    World world{World::Config{1.0f / 60.0f, 1}};
    ASSERT_TRUE(loadWorkingStore(world));
    world.step();
    for (const int id : {1, 2}) { // the catalog's TV and laptop
        SCOPED_TRACE(id);
        Collectable* boxTemplate = Items::GetCollectable(id);
        ASSERT_NE(boxTemplate, nullptr);
        GameObject& copy = world.instantiate(boxTemplate->gameObject());
        world.step();
        Collectable& box = *copy.getComponent<Collectable>();
        Transform* placed = box.PicKItem();
        ASSERT_EQ(placed, &copy.transform());
        EXPECT_EQ(shownPackaging(*placed), 0);
        ASSERT_FALSE(box.insideObjects.empty());
        EXPECT_TRUE(box.insideObjects[0]->gameObject().activeSelf());
    }
}

} // namespace

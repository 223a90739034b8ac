// Shelf units placed in the store scene: refused where the rules refuse them, kept across a
// reload under names never used twice, and reached by customers once stocked.
#include "growth/PlacedShelves.h"
#include "GameTestWorld.h"
#include "core/PlayerSettings.h"
#include "core/SavedKeys.h"
#include "daycycle/TimeManager.h"
#include "growth/ShelfGhost.h"
#include "platform/Log.h"
#include "platform/Registered.h"
#include "platform/input/Input.h"
#include "platform/nav/Navigation.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/store/StockedStore.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"
#include "store/Customer.h"
#include "store/CustomerManger.h"
#include "store/StoreManger.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A free stretch of the back wall, right of the accessory shelf.
constexpr Vec2 kFreeBackWall{4.8f, 11.6f};

PlacedShelves& placedShelves(World& world) {
    PlacedShelves* placed = world.findFirst<PlacedShelves>(true);
    EXPECT_NE(placed, nullptr);
    return *placed;
}

TEST(PlacedShelves, aPlacedUnitStandsWhereAllowedAndComesBackUnderItsNameAfterAReload) {
    auto prefs = std::filesystem::temp_directory_path() / "placed-shelves-test";
    std::filesystem::remove_all(prefs);
    std::set<std::string> keys;
    {
        World world(World::Config{1.0f / 30.0f, 6});
        ASSERT_TRUE(world.system<Prefs>().open(prefs));
        loadStore(world);
        world.step(2);
        PlacedShelves& placed = placedShelves(world);
        EXPECT_EQ(placed.Place("Phone", {-3.4f, 6.6f}, 0), nullptr) << "on the island's shelf";
        EXPECT_EQ(placed.Place("Phone", {0.0f, 0.8f}, 0), nullptr) << "in the doors' swing";
        EXPECT_TRUE(placed.units.empty());
        Shelf* first = placed.Place("Phone", kFreeBackWall, 0);
        ASSERT_NE(first, nullptr);
        world.step(); // the unit reads its save when it starts
        EXPECT_EQ(first->gameObject().name(), "Shelf1");
        EXPECT_EQ(first->fileName, "PlacedShelvesShelf1");
        EXPECT_TRUE(SavedKeys::isKnown(first->fileName));
        EXPECT_EQ(placed.Place("Phone", kFreeBackWall, 0), nullptr) << "the same spot twice";
        Shelf* second = placed.Place("Bags", {6.0f, 6.0f}, 1);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->gameObject().name(), "Shelf2");
        const StoreManger& registry = dynamic_cast<StoreManger&>(*Registered<StoreRegistry>::current());
        EXPECT_EQ(registry.shelves.size(), 11u);
        world.step();
    }
    {
        World world(World::Config{1.0f / 30.0f, 6});
        ASSERT_TRUE(world.system<Prefs>().open(prefs));
        loadStore(world);
        world.step(2);
        PlacedShelves& placed = placedShelves(world);
        ASSERT_EQ(placed.units.size(), 2u);
        EXPECT_EQ(placed.units[0].name, "Shelf1");
        EXPECT_EQ(placed.units[1].shelfType, "Bags");
        EXPECT_EQ(placed.units[1].turns, 1);
        EXPECT_EQ(dynamic_cast<StoreManger&>(*Registered<StoreRegistry>::current()).shelves.size(), 11u);
        // The restored units are in the floor plan: their place is taken.
        EXPECT_EQ(placed.Place("Phone", kFreeBackWall, 0), nullptr);
        Shelf* third = placed.Place("Audio", {3.0f, 9.0f}, 0);
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(third->gameObject().name(), "Shelf3");
        for (const LogLine& line : Log::lines())
            EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    std::filesystem::remove_all(prefs);
}

TEST(PlacedShelves, aDamagedSaveKeepsTheUnitsThatReadAndNeverHandsOutATakenNameAgain) {
    World world(World::Config{1.0f / 30.0f, 6});
    Log::clear();
    Prefs& prefs = world.system<Prefs>();
    // The counter says 1, but a unit named Shelf4 stands: the next one must not be Shelf1 or Shelf4.
    prefs.setString(SavedKeys::PlacedShelves,
                    R"({"target":[{"name":"Shelf4","shelfType":"Phone","x":4.8,"z":11.725,"turns":0},)"
                    R"({"name":"Shelf9","shelfType":"Phone","x":1e40,"z":1,"turns":0},)"
                    R"({"name":"Shelf5","shelfType":"Phone","x":1,"z":1,"turns":7}]})");
    prefs.setInt(SavedKeys::PlacedShelfNext, 1);
    loadStore(world);
    world.step(2);
    PlacedShelves& placed = placedShelves(world);
    ASSERT_EQ(placed.units.size(), 1u);
    bool logged = false;
    for (const LogLine& line : Log::lines())
        logged |= line.level == LogLevel::Error && line.text.find("Placed shelves") == 0;
    EXPECT_TRUE(logged);
    Shelf* next = placed.Place("Audio", {3.0f, 9.0f}, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gameObject().name(), "Shelf5");
}

TEST(PlacedShelves, customersWalkToAStockedPlacedUnit) {
    World world(World::Config{1.0f / 30.0f, 6});
    Log::clear();
    loadStore(world);
    world.step(2);
    for (TimeManager* clock : world.findAll<TimeManager>())
        clock->realSecondsPerInGameMinute = 1e6f;
    Shelf* unit = placedShelves(world).Place("Phone", kFreeBackWall, 0);
    ASSERT_NE(unit, nullptr);
    const Navigation::Stats& nav = world.system<Navigation>().stats();
    ASSERT_TRUE(world.system<Navigation>().isBaked());
    // Only the tiles round the unit were built again: its 2.2 x 0.55 m footprint with the border a
    // tile reads around it spans at most two of the 6.4 m tiles each way.
    EXPECT_GE(nav.lastTilesBuilt, 1);
    EXPECT_LE(nav.lastTilesBuilt, 4) << "of " << nav.tiles;
    world.step(); // the unit starts and reads its (empty) save
    // Only the new unit holds goods, so every customer comes for it.
    for (int i = 0; i < Items::GetItemCount(); ++i) {
        Collectable* goods = Items::GetCollectableByIndex(i);
        if (!goods || goods->itemInfo.shelfType != unit->itemInfo.shelfType) continue;
        unit->itemInfo.ID = goods->itemInfo.ID;
        unit->itemInfo.itemName = goods->itemInfo.itemName;
        unit->itemInfo.price = goods->itemInfo.price;
        unit->PlaceOnShelfFromStotage(*goods, unit->capacity());
        break;
    }
    ASSERT_FALSE(unit->IsEmpty());
    CustomerManger* spawner = world.findFirst<CustomerManger>(true);
    ASSERT_NE(spawner, nullptr);
    dynamic_cast<StoreManger&>(*Registered<StoreRegistry>::current()).OpenStore(true);
    const Vec3 spot = unit->customerPosition->position();
    float nearest = 1e9f;
    for (int frame = 0; frame < 30 * 60 && nearest > 0.5f; ++frame) {
        world.step();
        for (const Ref<Customer>& ref : spawner->customers)
            if (const Customer* c = ref.get(); c && c->gameObject().activeSelf()) {
                Vec3 d = c->transform().position() - spot;
                d.y = 0.0f;
                nearest = std::min(nearest, glm::length(d));
            }
    }
    EXPECT_LE(nearest, 0.5f) << "no customer reached the placed unit's spot";
}

} // namespace

namespace {

// The player's eye at `from`, looking at `target`.
void aim(World& world, Vec3 from, Vec3 target) {
    Camera* eye = world.findFirst<ShelfGhost>(true)->camera.get();
    ASSERT_NE(eye, nullptr);
    eye->transform().setPosition(from);
    eye->transform().lookAt(target);
}

// The placement's turn is an action of the binding table: R by default, or what the player bound.
TEST(ShelfGhost, theTurnKeyIsTheOneBoundToTurn) {
    World world(World::Config{1.0f / 30.0f, 6});
    loadStore(world);
    world.step(2);
    ShelfGhost& ghost = *world.findFirst<ShelfGhost>(true);
    aim(world, {4.8f, 1.6f, 9.6f}, {4.8f, 0.0f, 11.6f});
    ghost.Begin("Phone");
    Input& input = world.system<Input>();
    auto press = [&](Binding b) {
        b.isMouse() ? input.injectMouseButton(b.mouse, true) : input.injectKey(b.key, true);
        world.step();
        b.isMouse() ? input.injectMouseButton(b.mouse, false) : input.injectKey(b.key, false);
        world.step();
    };
    press(Key::R);
    EXPECT_EQ(ghost.turns, 1);
    PlayerSettings::rebind(world, Action::Turn, MouseButton::Middle);
    press(Key::R);
    EXPECT_EQ(ghost.turns, 1);
    press(MouseButton::Middle);
    EXPECT_EQ(ghost.turns, 2);
    ghost.Cancel();
}

TEST(ShelfGhost, theGhostFollowsTheAimShowsTheVerdictAndPlacesOnlyWhereAllowed) {
    World world(World::Config{1.0f / 30.0f, 6});
    Log::clear();
    loadStore(world);
    world.step(2);
    ShelfGhost& ghost = *world.findFirst<ShelfGhost>(true);
    Interactor& player = *ghost.interactor;
    MeshRenderer& body = *ghost.body;
    const size_t shelvesBefore = world.findAll<Shelf>().size();

    aim(world, {4.8f, 1.6f, 9.6f}, {4.8f, 0.0f, 11.6f});
    ghost.Begin("Phone");
    EXPECT_TRUE(ghost.ghost->activeSelf());
    EXPECT_FALSE(player.enabled()) << "Use places the unit, nothing else";
    EXPECT_TRUE(ghost.pose.allowed()) << placement::verdictName(ghost.pose.verdict);
    EXPECT_NEAR(ghost.ghost->transform().position().z, 12.0f - 0.275f, 1e-3f)
        << "flush against the back wall";
    EXPECT_EQ(body.material().color(), ghost.allowedColour);
    ghost.Turn();
    EXPECT_EQ(ghost.pose.turns, 1);
    EXPECT_TRUE(sameRotation(ghost.ghost->transform().rotation(), {0.0f, 90.0f, 0.0f}));
    ghost.Turn();
    ghost.Turn();
    ghost.Turn();

    aim(world, {-3.4f, 1.6f, 4.6f}, {-3.4f, 0.0f, 6.6f}); // onto the island's clothes shelf
    EXPECT_FALSE(ghost.PlaceHere());
    EXPECT_EQ(ghost.pose.verdict, placement::Verdict::OverlapsShelf);
    EXPECT_EQ(body.material().color(), ghost.refusedColour);
    EXPECT_TRUE(ghost.placing()) << "a refused Use keeps placement mode";

    aim(world, {4.8f, 1.6f, 9.6f}, {4.8f, 0.0f, 11.6f});
    EXPECT_TRUE(ghost.PlaceHere());
    EXPECT_FALSE(ghost.placing());
    EXPECT_FALSE(ghost.ghost->activeSelf());
    EXPECT_FALSE(player.enabled()) << "the press that placed the unit uses nothing else";
    world.step(2);
    EXPECT_TRUE(player.enabled());
    EXPECT_EQ(world.findAll<Shelf>().size(), shelvesBefore + 1);

    ghost.Begin("Audio");
    ghost.Cancel();
    EXPECT_FALSE(ghost.placing());
    world.step(2);
    EXPECT_TRUE(player.enabled());
    EXPECT_EQ(world.findAll<Shelf>().size(), shelvesBefore + 1);
}

} // namespace

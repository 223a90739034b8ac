// The store's expansions in the store scene: bought on the laptop's money path, refused for the
// level, the order or the balance, saved beside the money and built again from the save, and the
// rooms' doors: customers shop in the second room and never step into the storeroom.
#include "commerce/ManageCoins.h"
#include "commerce/ManageDelivery.h"
#include "core/DayLedger.h"
#include "core/SavedKeys.h"
#include "growth/Expansions.h"
#include "growth/PlacedShelves.h"
#include "growth/StoreLevel.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Registered.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/store/StockedStore.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"
#include "store/Customer.h"
#include "store/CustomerManger.h"
#include "store/Doors.h"
#include "store/StoreManger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

bool logged(LogLevel level, std::string_view part) {
    for (const LogLine& line : Log::lines())
        if (line.level == level && line.text.find(part) != std::string::npos) return true;
    return false;
}

// The working store loaded with `saved` put in the preference store first.
struct ExpansionStore {
    World world{World::Config{1.0f / 30.0f, 6}};
    Expansions* expansions = nullptr;
    StoreLevel* level = nullptr;

    explicit ExpansionStore(const std::map<std::string, std::string>& saved = {},
                            const std::map<std::string, int>& savedInts = {}) {
        Log::clear();
        for (const auto& [key, value] : saved)
            world.system<Prefs>().setString(key, value);
        for (const auto& [key, value] : savedInts)
            world.system<Prefs>().setInt(key, value);
        loadStore(world);
        world.step(2);
        expansions = world.findFirst<Expansions>(true);
        level = world.findFirst<StoreLevel>(true);
    }
    Prefs& prefs() { return world.system<Prefs>(); }
    bool built(const char* room) { return world.find(std::string("Store/") + room) != nullptr; }
    void give(int64_t dollars, int32_t storeLevel) {
        ManageCoins* coins = world.findFirst<ManageCoins>(true);
        coins->spend(ManageCoins::balance());
        coins->credit(Money::fromWholeDollars(dollars));
        level->level = storeLevel;
    }
};

const std::string kBothSaved = R"({"target":["Storeroom","Sales Room"]})";

TEST(StoreExpansions, aRoomIsBoughtOnlyInOrderAtItsLevelWithTheMoneyAndPaidAsSpending) {
    const ExpansionOffer& storeroom = *ExpansionTable::builtIn().find(Expansions::kStoreroom);
    const ExpansionOffer& salesRoom = *ExpansionTable::builtIn().find(Expansions::kSalesRoom);
    struct Case {
        const char* what;
        bool storeroomFirst;
        const ExpansionOffer* buy;
        int32_t level;
        int64_t dollars;
        bool bought;
    };
    const int64_t enough = 100000;
    for (const Case& c : {
             Case{"level short", false, &storeroom, storeroom.level - 1, enough, false},
             Case{"money short", false, &storeroom, storeroom.level, int64_t(storeroom.price) - 1, false},
             Case{"bought", false, &storeroom, storeroom.level, int64_t(storeroom.price), true},
             Case{"second room before the storeroom", false, &salesRoom, salesRoom.level, enough, false},
             Case{"second room after it", true, &salesRoom, salesRoom.level, enough, true},
         }) {
        ExpansionStore store(
            c.storeroomFirst
                ? std::map<std::string, std::string>{{SavedKeys::Expansions, R"({"target":["Storeroom"]})"}}
                : std::map<std::string, std::string>{});
        ASSERT_TRUE(store.expansions && store.level) << c.what;
        store.give(c.dollars, c.level);
        const Money before = ManageCoins::balance(), spentBefore = DayLedger::today().spent;
        EXPECT_EQ(store.expansions->Buy(c.buy->name), c.bought) << c.what;
        const Money paid = c.bought ? ExpansionTable::price(*c.buy) : Money();
        EXPECT_EQ((before - ManageCoins::balance()).cents(), paid.cents()) << c.what;
        EXPECT_EQ((DayLedger::today().spent - spentBefore).cents(), paid.cents()) << c.what;
        EXPECT_EQ(store.expansions->owns(c.buy->name), c.bought) << c.what;
        EXPECT_EQ(store.built(c.buy == &storeroom ? "Storeroom" : "SalesRoom"), c.bought) << c.what;
        EXPECT_EQ(store.prefs().getString(SavedKeys::Expansions).find(c.buy->name) != std::string::npos,
                  c.bought)
            << c.what << ": saved in the frame of the purchase";
        EXPECT_FALSE(c.bought && store.expansions->Buy(c.buy->name)) << c.what << ": bought twice";
    }
}

TEST(StoreExpansions, theSavedRoomsAreBuiltAtLoadAndHostileSavesAreRefusedWithAWarning) {
    struct Case {
        const char* saved;
        bool storeroom, salesRoom, warned;
    };
    for (const Case& c : {
             Case{R"({"target":["Storeroom","Sales Room"]})", true, true, false},
             Case{R"({"target":["Storeroom"]})", true, false, false},
             Case{R"({"target":["Sales Room"]})", false, false, true}, // out of order
             Case{R"({"target":["Storeroom","Storeroom","Vault",7]})", true, false, true},
             Case{"not json", false, false, true},
         }) {
        ExpansionStore store(std::map<std::string, std::string>{{SavedKeys::Expansions, c.saved}});
        EXPECT_EQ(store.built("Storeroom"), c.storeroom) << c.saved;
        EXPECT_EQ(store.built("SalesRoom"), c.salesRoom) << c.saved;
        EXPECT_EQ(logged(LogLevel::Warning, "Expansions:"), c.warned) << c.saved;
        EXPECT_EQ(store.prefs().getString(SavedKeys::Expansions), c.saved) << "the save is left as it was";
        // The store's own walls stay: the rooms open through side walls, the back wall stands.
        EXPECT_TRUE(store.world.find("Store/BackWallPanel")->activeSelf());
        for (const LogLine& line : Log::lines())
            EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

TEST(StoreExpansions, aRoomBoughtWhileTheStoreStandsSurvivesARestartAsBought) {
    std::map<std::string, std::string> saved;
    {
        ExpansionStore store;
        store.give(100000, 10);
        ASSERT_TRUE(store.expansions->Buy(Expansions::kStoreroom));
        ASSERT_TRUE(store.expansions->Buy(Expansions::kSalesRoom));
        store.world.step(); // the frame's changes committed
        saved[SavedKeys::Expansions] = store.prefs().getString(SavedKeys::Expansions);
    }
    ExpansionStore again(saved);
    EXPECT_TRUE(again.built("Storeroom") && again.built("SalesRoom"));
    EXPECT_EQ(again.expansions->owned,
              (std::vector<std::string>{Expansions::kStoreroom, Expansions::kSalesRoom}));
}

TEST(StoreExpansions, aFullBoxSetDownOnAStoreroomRackStaysThereAndInTheDeliverySave) {
    ExpansionStore store(
        std::map<std::string, std::string>{{SavedKeys::Expansions, R"({"target":["Storeroom"]})"},
                                           {ManageDelivery::kSaveKey, R"({"target":[4]})"}});
    store.world.step(30); // the saved box put out at the drop-off
    Collectable* box = store.world.findFirst<Collectable>(false);
    GameObject* board = store.world.find("Store/Storeroom/Rack1/Board1");
    ASSERT_TRUE(box && board);
    Rigidbody* body = box->gameObject().getComponent<Rigidbody>();
    ASSERT_TRUE(body);
    const Vec3 on = board->transform().position();
    body->teleport(on + Vec3(0.0f, 0.4f, 0.0f), math::identity());
    store.world.runFor(3.0f);
    const Vec3 rests = box->transform().position();
    EXPECT_NEAR(rests.x, on.x, 0.2f);
    EXPECT_NEAR(rests.z, on.z, 0.2f);
    EXPECT_GT(rests.y, on.y) << "fell through the board";
    EXPECT_LT(rests.y, on.y + 0.5f);
    EXPECT_EQ(store.prefs().getString(ManageDelivery::kSaveKey), R"({"target":[4]})");
}

// Where the customers' mesh lets a customer walk from just inside the entrance without going
// out again (round the building by the street).
bool walkable(World& world, Vec3 to) {
    std::vector<Vec3> corners;
    const Navigation& nav = world.system<Navigation>();
    Vec3 on;
    if (!nav.samplePosition(to, on) || glm::length(Vec2(on.x - to.x, on.z - to.z)) > 0.3f) return false;
    if (!nav.calculatePath({0.0f, 0.0f, 1.5f}, on, corners) || corners.empty() ||
        glm::length(Vec2(corners.back().x - to.x, corners.back().z - to.z)) >= 0.3f)
        return false;
    return std::none_of(corners.begin(), corners.end(), [](Vec3 c) { return c.z < 0.3f; });
}

TEST(StoreExpansions, customersReachTheSecondRoomAtOnceWhenItIsBoughtButNeverTheStoreroom) {
    ExpansionStore store;
    const Vec3 salesFloor{12.0f, 0.0f, 7.5f}, storeroomFloor{-11.0f, 0.0f, 11.0f};
    EXPECT_FALSE(walkable(store.world, salesFloor)) << "outside the store before it is built";
    store.give(100000, 10);
    ASSERT_TRUE(store.expansions->Buy(Expansions::kStoreroom));
    ASSERT_TRUE(store.expansions->Buy(Expansions::kSalesRoom));
    EXPECT_TRUE(walkable(store.world, salesFloor)) << "the mesh baked again on purchase";
    EXPECT_FALSE(walkable(store.world, storeroomFloor));
    EXPECT_FALSE(walkable(store.world, {-8.1f, 0.0f, 11.1f})) << "the storeroom's doorway";
}

TEST(StoreExpansions, aCustomerShopsAShelfPlacedInTheSecondRoomAndNoneEntersTheStoreroom) {
    ExpansionStore store(
        {{SavedKeys::Expansions, kBothSaved},
         {SavedKeys::PlacedShelves,
          R"({"target":[{"name":"Shelf1","shelfType":"Bags","x":12.0,"z":11.2,"turns":0}]})"}},
        {{SavedKeys::PlacedShelfNext, 2}});
    Shelf* placed = nullptr;
    for (Shelf* shelf : store.world.findAll<Shelf>(false))
        if (shelf->gameObject().name() == "Shelf1") placed = shelf;
    ASSERT_TRUE(placed) << "the unit in the second room is built from the save";
    CustomerManger* spawner = store.world.findFirst<CustomerManger>(true);
    ASSERT_TRUE(spawner);
    // Only the placed shelf is shopped: whoever shops walks into the second room for it. The
    // others are put away and out of the store's list (a shelf put away keeps its goods).
    for (Shelf* shelf : store.world.findAll<Shelf>(false))
        if (shelf != placed) shelf->gameObject().setActive(false);
    auto& registry = dynamic_cast<StoreManger&>(*Registered<StoreRegistry>::current());
    std::erase_if(registry.shelves, [&](const Ref<Shelf>& s) { return s.get() != placed; });
    openForCustomers(store.world, *spawner, 4);
    bool reached = false;
    for (int frame = 0; frame < 30 * 120 && !reached; ++frame) {
        store.world.step();
        for (const Ref<Customer>& ref : spawner->customers) {
            const Customer* c = ref.get();
            if (!c || !c->gameObject().activeSelf()) continue;
            const Vec3 p = c->transform().position();
            ASSERT_FALSE(p.x < -8.0f && p.z > 8.0f && p.z < 14.0f) << "a customer in the storeroom";
            if (p.x > 8.4f && glm::length(Vec2(p.x - 12.0f, p.z - 10.1f)) < 0.8f) reached = true;
        }
    }
    EXPECT_TRUE(reached) << "no customer reached the shelf in the second room";
}

} // namespace

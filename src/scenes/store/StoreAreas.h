// StoreAreas.h — the store scene's builder, split by area. `buildStoreScene` calls the areas in
// order; each adds its objects under the roots in `StoreContext` and records there what a later
// area wires to. A new area is a file in this folder with one function declared here.
#pragma once
#include "platform/Math.h"
#include "scenekit/SceneKit.h"
#include "scenes/PlayHud.h"

#include <memory>
#include <string>

class BackKey;
class Camera;
class Canvas;
class Doors;
class GameObject;
class Interactor;
class ManageDelivery;
class NavMeshAgent;
class OnlineStoreManager;
class TimeAdHandler;
class Transform;
class World;

struct StoreContext {
    World& world;
    Transform* outside = nullptr;     // "Outside": ground, street, car park, sign, drop-off
    Transform* store = nullptr;       // "Store": the building and what is in it (holds the registry)
    Doors* doors = nullptr;           // the entrance
    PlayHud hud;                      // the HUD of the play scenes
    Camera* camera = nullptr;         // the player's eye
    Interactor* interactor = nullptr; // on the player
    Canvas* priceTags = nullptr;      // the price cards drawn over the shelves' tags
    GameObject* counter = nullptr;    // "CheckoutCounter"
    GameObject* laptop = nullptr;     // the online store's laptop on the counter
    GameObject* bin = nullptr;        // the bin for empty boxes
    GameObject* sign = nullptr;       // the open/closed sign outside
    Transform* dropOff = nullptr;     // where delivered boxes appear
    ManageDelivery* delivery = nullptr;
    GameObject* dirtyStage = nullptr;       // "Store/DirtyStage": lever, trash, basket, broom and stains; off
    Transform* playerStart = nullptr;       // where the player starts each day (next to the car)
    Transform* carStart = nullptr;          // where the car stands at the start (position and rotation)
    Transform* car = nullptr;               // the player's car, when built before the story
    TimeAdHandler* timeAdHandler = nullptr; // the periodic advert, on while the working store is active
    GameObject* guidance = nullptr; // "Store/Guidance": screen, notebook, tutorial zone of the working store
    GameObject* miniMap = nullptr;  // the minimap canvas
    GameObject* storeSim = nullptr; // the working store the story switches (set by the story)
    BackKey* backKey = nullptr;     // the back key, made before every area so it sees each press first
};

// The areas, in the order the scene is built.
void buildStoreStreet(StoreContext& ctx);      // ground, pavement, street, car park, the sun
void buildStoreBuilding(StoreContext& ctx);    // floor, walls, glass front, lamps, the entrance doors
void buildStorePlayer(StoreContext& ctx);      // the player, the camera, the HUD, the money
void buildStoreGoods(StoreContext& ctx);       // the registry and a box template per catalog entry
void buildStoreShelves(StoreContext& ctx);     // the shelves with their points and price tags
void buildStoreCounter(StoreContext& ctx);     // the checkout counter, the laptop and its panels, the bin
void buildStoreFrontage(StoreContext& ctx);    // the sign and the delivery drop-off with its panel
void buildStoreGuidance(StoreContext& ctx);    // the guidance arrows over laptop, drop-off, shelf, bin, sign
void buildStoreStreetProps(StoreContext& ctx); // lamp posts, trees, parked cars, road markings
void buildStoreSurfaces(StoreContext& ctx);    // generated textures on floor, walls, street, furniture, boxes
void buildStoreLighting(StoreContext& ctx);    // the sky, the day's light, and when drawn the baked light
void buildStoreTrolley(StoreContext& ctx);  // a trolley by the entrance, moved by the game's own integrator
void buildStoreDayCycle(StoreContext& ctx); // the clock on the HUD, the day-end screen, the next day
void buildStoreGrowth(StoreContext& ctx);   // the store level on the HUD (after the advert placements)
void buildStorePlacedShelves(StoreContext& ctx); // the shelf units the player placed (after the shelves)
void buildStoreExpansions(StoreContext& ctx);    // the storeroom and second room when owned (after those)
void buildStoreCheckout(StoreContext& ctx); // holding the counter, its camera and bag, the payment terminal
void buildStoreCar(StoreContext& ctx); // the player's car at its start place, the exit bay by the entrance
// The nav mesh, the spawn points, the queue and counter spots, the customer pool.
void buildStoreCustomers(StoreContext& ctx);
// The body the player walks into around a walking figure (a customer, a member of staff): a capsule
// the size of its agent, on the customers' layer, which nothing else meets. The crowd steers by the
// agent, not by this.
void addWalkerBody(World& world, GameObject& root, const NavMeshAgent& agent);
// The staff's figures, places and roster, and the wages on the day-end screen (after the
// customers, whose crowd they walk in) (StoreStaff.cpp); their page on the laptop is one of
// LaptopPages.h.
void buildStoreStaff(StoreContext& ctx);
// The rating on the HUD and the customers' thought bubbles (after the customers).
void buildStoreMarket(StoreContext& ctx);

// The start places of player and car (right after the player), and the story: the dealer, the
// dirty store and the cut-scenes (after the areas it switches) (StoreStory.cpp).
void buildStoreStartPlaces(StoreContext& ctx);
void buildStoreStory(StoreContext& ctx);
// Tutorial cards and what guides the player indoors (StoreTutorials.cpp), which builds the minimap
// (StoreMinimap.cpp), the screen on the wall (StoreScreen.cpp) and the notebook on the counter with
// its page on `uiRoot` (StoreNotebook.cpp).
void buildStoreTutorials(StoreContext& ctx);
Canvas& buildStoreMinimap(StoreContext& ctx);
void buildStoreScreen(StoreContext& ctx, Transform& parent);
void buildStoreNotebook(StoreContext& ctx, Transform& parent, Transform& uiRoot);
// The coins button, the loading panel and the periodic advert (StoreAdPlacements.cpp).
void buildStoreAdPlacements(StoreContext& ctx);

// The pause ("II" and its panel) and what the back key closes; after every panel (StorePause.cpp).
void buildStorePause(StoreContext& ctx);
// How the HUD's pieces share the screen at every shape (StoreHudLayout.cpp).
void buildStoreHudLayout(StoreContext& ctx);
// The instruction line's steps, from buying the store to serving each day's customers; built last,
// as it reads every other area (StoreGuideLine.cpp).
void buildStoreGuideLine(StoreContext& ctx);
// The line of the price step, which no other part shows.
inline constexpr const char* kPriceStepLine = "Use The Shelf's Price Tag To Set Its Price.";

// The dark, dirty store after buying it, built switched off (StoreDirtyStage.cpp).
void buildStoreDirtyStage(StoreContext& ctx);

// A shelf unit of `shelfType` built like the store's own shelf of that type, named `name` under
// `group`, standing at `position` turned `yaw` degrees, with its price card; null for a type the
// store has no shelf of (StoreShelves.cpp).
class Shelf;
Shelf* buildShelfUnit(World& world, Canvas* priceTags, Camera* camera, Transform& group,
                      const std::string& name, const std::string& shelfType, Vec3 position, float yaw);

// The look of one item of goods, standing on its origin, facing -Z, `size` across (GoodsModels.cpp).
struct CatalogEntry;
class Texture2D;
// The laptops' key deck (goods and the counter's own), made once.
std::shared_ptr<Texture2D> keyboardTexture();
GameObject& buildGoodsModel(World& world, const CatalogEntry& e, const std::string& name, Vec3 size,
                            Transform* parent);

// Panels (StorePanels.cpp) and sound (StoreSound.cpp).
void buildStoreLaptopPanel(StoreContext& ctx, OnlineStoreManager& laptop); // the window and its tabs
void buildStorePricePanel(World& world);
void buildStoreDeliveryPanel(Transform& hudRoot, ManageDelivery& delivery);
void buildStoreSound(World& world);

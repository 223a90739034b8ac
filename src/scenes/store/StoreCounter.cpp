// The checkout counter with the laptop of the online store, and the bin for empty boxes.
#include "cleaning/DustBin.h"
#include "commerce/OnlineStoreManager.h"
#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/scene/ObjectPath.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"

using namespace storescene;

void buildStoreCounter(StoreContext& ctx) {
    World& world = ctx.world;
    Transform* s = ctx.store;
    GameObject& counter = props::counter(world, objectName(storepath::kCounter), {1.0f, 1.0f, 3.0f},
                                         Color::fromHex(0x8a6a4a), Color::fromHex(0x2f5d7c), s);
    counter.transform().setLocalPosition({5.0f, 0.0f, 3.2f});
    BoxCollider& counterCollider = counter.addComponent<BoxCollider>();
    counterCollider.size = {1.0f, 1.0f, 3.0f};
    counterCollider.center = {0.0f, 0.5f, 0.0f};
    GameObject& laptopObject = world.createObject(objectName(storepath::kLaptop), s);
    laptopObject.transform().setLocalPosition({4.85f, 1.02f, 3.9f});
    laptopObject.transform().setLocalEulerAngles({0.0f, -90.0f, 0.0f});
    props::block(world, "Base", {0, 0.015f, 0}, {0.4f, 0.03f, 0.28f}, Color::fromHex(0x3a3f46),
                 &laptopObject.transform());
    GameObject& keys = props::block(world, "Keyboard", {0, 0.031f, -0.02f}, {0.36f, 0.002f, 0.2f},
                                    Color::white(), &laptopObject.transform());
    keys.getComponent<MeshRenderer>()->material().setMainTexture(keyboardTexture());
    GameObject& lid = props::block(world, "Lid", {0, 0.15f, 0.15f}, {0.4f, 0.28f, 0.02f},
                                   Color::fromHex(0x3a3f46), &laptopObject.transform());
    lid.transform().setLocalEulerAngles({-12.0f, 0.0f, 0.0f});
    GameObject& screen = props::block(world, "Screen", {0, 0, -0.012f}, {0.9f, 0.86f, 0.2f},
                                      Color::fromHex(0x4fa3e0), &lid.transform());
    screen.getComponent<MeshRenderer>()->material().setEmission(Color{0.12f, 0.3f, 0.45f, 1.0f});
    BoxCollider& laptopCollider = laptopObject.addComponent<BoxCollider>();
    laptopCollider.size = {0.5f, 0.4f, 0.4f};
    laptopCollider.center = {0.0f, 0.15f, 0.05f};
    setLayerTree(laptopObject, GameLayers::Interactable);
    OnlineStoreManager& laptop = laptopObject.addComponent<OnlineStoreManager>();
    laptop.promptText = "Open Laptop";
    buildStoreLaptopPanel(ctx, laptop);
    buildStorePricePanel(world);

    GameObject& bin = props::primitive(world, PrimitiveType::Cylinder, objectName(storepath::kDustBin),
                                       Color::fromHex(0x3d7a4a), s);
    bin.transform().setLocalPosition({6.9f, 0.45f, 0.9f});
    bin.transform().setLocalScale({0.55f, 0.9f, 0.55f});
    BoxCollider& binCollider = bin.addComponent<BoxCollider>();
    binCollider.size = Vec3(1.0f);
    setLayerTree(bin, GameLayers::Interactable);
    DustBin& dustBin = bin.addComponent<DustBin>();
    dustBin.promptText = "Throw Empty Box";

    ctx.counter = &counter;
    ctx.laptop = &laptopObject;
    ctx.bin = &bin;
}

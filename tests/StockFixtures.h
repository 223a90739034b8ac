// StockFixtures.h — small builders of boxes, shelves and the store registry for game tests.
#pragma once
#include "GameTestWorld.h"

#include "platform/physics/Rigidbody.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"
#include "stock/ShelfPrice.h"
#include "store/StoreManger.h"

#include <string>

// A box template (outside the scene) of `items` goods; `Box` picks the variant.
template <class Box = Collectable>
Box& makeBoxTemplate(GameTestWorld& t, int id, const std::string& name, const std::string& shelfType,
                     float price, int items) {
    GameObject& proto = t.world.createPrototype(name + "Box");
    proto.setLayer(t.world.layers().nameToLayer(GameLayers::Interactable));
    proto.addComponent<BoxCollider>().size = Vec3(0.5f);
    proto.addComponent<Rigidbody>();
    Box& box = proto.addComponent<Box>();
    box.itemInfo = ItemInfo{id, name, shelfType, price, name + " for sale"};
    box.promptText = "Pick Up";
    for (int i = 0; i < items; ++i) {
        GameObject& item = t.world.createObject(name + std::to_string(i), &proto.transform());
        t.world.createObject("InBox", &item.transform());
        t.world.createObject("OnShelf", &item.transform()).setActive(false);
        box.insideObjects.emplace_back(item.transform());
    }
    return box;
}

// A live box made from a template, lying at `position`.
template <class Box = Collectable> Box& makeBox(GameTestWorld& t, Box& boxTemplate, Vec3 position) {
    GameObject& box = t.world.instantiate(boxTemplate.gameObject(), position, math::identity());
    return *box.getComponent<Box>();
}

struct TestShelf {
    Shelf* shelf;
    ShelfPrice* tag;
    Label* priceText;
};

// A shelf of `points` placement points under a parent named `parentName`.
inline TestShelf makeShelf(GameTestWorld& t, const std::string& parentName, const std::string& name,
                           const std::string& shelfType, int points, Vec3 position = {0, 0, 2}) {
    GameObject* parent = t.world.find(parentName);
    if (!parent) parent = &t.object(parentName);
    GameObject& o = t.object(name, &parent->transform(), position);
    o.setLayer(t.world.layers().nameToLayer(GameLayers::Interactable));
    o.addComponent<BoxCollider>().size = Vec3(1.0f, 1.0f, 0.5f);
    Shelf& shelf = o.addComponent<Shelf>();
    shelf.itemInfo.shelfType = shelfType;
    shelf.promptText = "Place";
    for (int i = 0; i < points; ++i) {
        GameObject& p = t.object("Point" + std::to_string(i), &o.transform());
        p.transform().setLocalPosition({-0.4f + 0.1f * float(i), 0.3f, 0.0f});
        shelf.positionsToPlace.emplace_back(p.transform());
    }
    GameObject& tagObject = t.object("PriceTag", &o.transform());
    ShelfPrice& tag = tagObject.addComponent<ShelfPrice>();
    Label& label = t.object("PriceText", &tagObject.transform()).addComponent<Label>();
    tag.priceText = label;
    tag.promptText = "Set Price";
    shelf.shelfPrice = tag;
    return {&shelf, &tag, &label};
}

// The store registry over every box template made so far and the shelves below it.
inline StoreManger& makeRegistry(GameTestWorld& t, std::initializer_list<Collectable*> templates) {
    GameObject* root = t.world.find("Store");
    if (!root) root = &t.object("Store");
    StoreManger& registry = root->addComponent<StoreManger>();
    for (Collectable* c : templates)
        registry.boxTemplates.emplace_back(*c);
    return registry;
}

// CustomerFixtures.h — a small shop for customer and queue tests: a walkable floor, shelves in a
// row with a stand in front of each, a checkout counter with queue positions and counter spots,
// and customer figures reduced to what the behaviour needs.
#pragma once
#include "StockFixtures.h"

#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "store/CheckOutCounter.h"
#include "store/Customer.h"
#include "store/CustomerManger.h"
#include "store/IKController.h"

#include <string>
#include <vector>

struct Shop : GameTestWorld {
    StoreManger* registry = nullptr;
    std::vector<Shelf*> shelves;
    CheckOutCounter* counter = nullptr;
    GameObject* customerTemplate = nullptr;
    int itemsMade = 0;

    static constexpr int kQueuePositions = 3;
    static constexpr int kCounterSpots = 5;

    // Shelves stand along z = 6, 3 units apart; the counter is at x = 6, its queue runs towards -z.
    explicit Shop(int shelfCount = 2) {
        GameObject& floor = object("Floor", nullptr, {0, -0.1f, 0});
        floor.addComponent<NavMeshSource>().size = {30, 0.2f, 30};
        for (int i = 0; i < shelfCount; ++i) {
            TestShelf s = makeShelf(*this, "Store", "Shelf" + std::to_string(i), "Phone", 8,
                                    {-4.0f + 3.0f * float(i), 0, 6});
            GameObject& stand = object("Stand", &s.shelf->transform());
            stand.transform().setLocalPosition({0, 0, -1.0f});
            s.shelf->customerPosition = stand.transform();
            s.shelf->itemInfo.itemName = "Phone";
            s.shelf->itemInfo.price = 10.0f;
            shelves.push_back(s.shelf);
        }
        registry = &makeRegistry(*this, {});

        GameObject& desk = object("CheckoutCounter", nullptr, {6, 0, 2});
        counter = &desk.addComponent<CheckOutCounter>();
        for (int i = 0; i < kQueuePositions; ++i) {
            GameObject& p = object("Queue" + std::to_string(i), &desk.transform());
            p.transform().setLocalPosition({-1.2f, 0, -1.0f - 1.0f * float(i)});
            counter->queuPositions.emplace_back(p.transform());
        }
        for (int i = 0; i < kCounterSpots; ++i) {
            GameObject& p = object("Spot" + std::to_string(i), &desk.transform());
            p.transform().setLocalPosition({0, 1.0f, -0.8f + 0.35f * float(i)});
            counter->itemsPositions.emplace_back(p.transform());
        }
        customerTemplate = &makeCustomerTemplate("Shopper");
        world.system<Navigation>().bake();
        step();
    }

    GameObject& makeCustomerTemplate(const std::string& name) {
        GameObject& proto = world.createPrototype(name);
        NavMeshAgent& agent = proto.addComponent<NavMeshAgent>();
        agent.stoppingDistance = 0.2f;
        agent.speed = 3.0f;
        Animator& body = proto.addComponent<Animator>();
        IKController& ik = proto.addComponent<IKController>();
        Customer& c = proto.addComponent<Customer>();
        c.navAgent = agent;
        c.animator = body;
        c.ikController = ik;
        GameObject& carry = world.createObject("Carry", &proto.transform());
        carry.transform().setLocalPosition({0.3f, 0.9f, 0.3f});
        c.itemsPosition = carry.transform();
        GameObject& hand = world.createObject("HandTarget", &proto.transform());
        hand.transform().setLocalPosition({0.2f, 1.1f, 0.5f});
        c.rightHandObject = hand.transform();
        c.cashPayment = world.createObject("Cash", &proto.transform());
        c.cardPayment = world.createObject("Card", &proto.transform());
        c.cashPayment->setActive(false);
        c.cardPayment->setActive(false);
        return proto;
    }

    // A customer of the template standing inactive at `at`, as the spawner's pool holds them.
    Customer& customer(Vec3 at = {0, 0, -4}, const std::string& name = "Customer") {
        GameObject& o = world.instantiate(*customerTemplate, at, math::identity());
        o.setName(name);
        o.setActive(false);
        return *o.getComponent<Customer>();
    }

    // Puts `count` goods on a shelf; `big` makes them appliances that are bought alone.
    std::vector<GameObject*> stock(Shelf& shelf, int count, bool big = false) {
        std::vector<GameObject*> made;
        for (int i = 0; i < count; ++i) {
            GameObject& item = object("Item" + std::to_string(itemsMade++));
            if (big) item.addComponent<Collectable>();
            Transform* point = shelf.positionsToPlace[size_t(shelf.ItemCount())].get();
            item.transform().setParent(point, false);
            shelf.placedItems.emplace_back(item.transform());
            made.push_back(&item);
        }
        return made;
    }

    // Steps until `done` holds, at most `seconds`; true when it held.
    template <class F> bool runUntil(F&& done, float seconds) {
        const double end = world.time().unscaledTime + double(seconds);
        while (world.time().unscaledTime < end) {
            if (done()) return true;
            step();
        }
        return done();
    }

    // What the player does at the counter, reduced to the queue's side: once the front customer's
    // goods lie on the counter, they are billed and the customer pays and leaves.
    void billFront() {
        Customer* front = counter->frontCustomer();
        if (!front || !front->itemsPlaced || counter->payingCash) return;
        while (!front->pickedItems.empty()) {
            if (GameObject* item = front->pickedItems.back().item.get()) world.destroy(*item);
            front->pickedItems.pop_back();
        }
        front->PayCash();
        counter->payingCash = true;
        front->MoveToStartPos();
    }
};

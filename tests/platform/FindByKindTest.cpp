#include "platform/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class Goods : public Component {
public:
    FIELDS(Goods)
};
class Gadget : public Goods { // found as Goods too
public:
    FIELDS(Gadget)
};
class Label : public Component {
public:
    FIELDS(Label)
};

// What the typed lookups return by definition: a walk of every scene object in scene order.
template <class T> std::vector<T*> walked(const World& world, bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* o : world.allObjects())
        if (includeInactive || o->activeInHierarchy())
            for (T* t : o->getComponents<T>())
                out.push_back(t);
    return out;
}

template <class T> void expectLikeTheWalk(const World& world, const std::string& after) {
    for (bool inactive : {false, true}) {
        const std::vector<T*> expected = walked<T>(world, inactive);
        EXPECT_EQ(world.findAll<T>(inactive), expected) << "after " << after << ", inactive " << inactive;
        EXPECT_EQ(world.findFirst<T>(inactive), expected.empty() ? nullptr : expected.front())
            << "after " << after << ", inactive " << inactive;
    }
}

TEST(FindByKind, findsWhatAWalkOfTheScenesFindsInTheSameOrderAfterEveryKindOfEdit) {
    World world(World::Config{1.0f / 60.0f, 1});
    GameObject& shelf = world.createObject("Shelf");
    GameObject& a = world.createObject("A", &shelf.transform());
    GameObject& b = world.createObject("B", &shelf.transform());
    a.addComponent<Goods>();
    b.addComponent<Gadget>();
    b.addComponent<Goods>(); // two on one object: the object's own order
    GameObject& prototype = world.createPrototype("Template");
    prototype.addComponent<Gadget>();
    world.createObject("Child of template", &prototype.transform()).addComponent<Goods>();
    GameObject* spare = nullptr;

    const std::vector<std::pair<std::string, std::function<void()>>> edits = {
        {"building", [] {}},
        {"a root added late", [&] { world.createObject("Late").addComponent<Goods>(); }},
        {"B moved first", [&] { b.transform().setSiblingIndex(0); }},
        {"A made a root", [&] { a.transform().setParent(nullptr); }},
        {"A back under the shelf", [&] { a.transform().setParent(&shelf.transform()); }},
        {"the shelf deactivated", [&] { shelf.setActive(false); }},
        {"the shelf active again", [&] { shelf.setActive(true); }},
        {"a copy of the template", [&] { spare = &world.instantiate(prototype); }},
        {"the copy moved first", [&] { spare->transform().setSiblingIndex(0); }},
        {"a component destroyed",
         [&] {
             world.destroy(*b.getComponent<Gadget>());
             world.step();
         }},
        {"a component asked to go (still there this frame)",
         [&] { world.destroy(*a.getComponent<Goods>()); }},
        {"the frame ended", [&] { world.step(); }},
        {"the copy destroyed",
         [&] {
             world.destroy(*spare);
             world.step();
         }},
        {"a label added", [&] { shelf.addComponent<Label>(); }},
    };
    for (const auto& [name, edit] : edits) {
        edit();
        expectLikeTheWalk<Goods>(world, name);
        expectLikeTheWalk<Gadget>(world, name);
        expectLikeTheWalk<Label>(world, name);
        expectLikeTheWalk<Transform>(world, name);
    }
}

// A component whose hooks look their own kind up while its tree is destroyed or unloaded.
class Census : public Component {
public:
    std::vector<size_t>* seen = nullptr;
    FIELDS(Census)

protected:
    void onDestroy() override {
        if (seen) seen->push_back(world().findAll<Census>().size());
    }
};

TEST(FindByKind, aSceneOnItsWayOutIsNoLongerFoundByTheHooksItRuns) {
    std::vector<size_t> seen;
    {
        World world(World::Config{1.0f / 60.0f, 1});
        const int scene = world.beginScene();
        for (int i = 0; i < 3; ++i)
            world.createObject("C" + std::to_string(i)).addComponent<Census>().seen = &seen;
        world.beginScene();
        world.createObject("Kept").addComponent<Census>();
        world.unloadScene(scene);
        EXPECT_EQ(seen, (std::vector<size_t>{1, 1, 1})); // the batch left the roots first
        EXPECT_EQ(world.findAll<Census>().size(), 1u);
    }
}

} // namespace

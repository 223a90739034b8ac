// NavBenchStore.h — the walkable store the crowd benchmarks share: a floor, four rows of shelves
// with aisles between them and a counter, and random spots on the floor for customers to walk to.
#pragma once
#include "platform/World.h"
#include "platform/nav/NavMeshSource.h"

inline void buildNavBenchStore(World& world) {
    GameObject& floor = world.createObject("Floor");
    floor.transform().setPosition(Vec3(0, -0.1f, 0));
    floor.addComponent<NavMeshSource>().size = Vec3(30, 0.2f, 30);
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 3; ++i) {
            GameObject& shelf = world.createObject("Shelf");
            shelf.transform().setPosition(Vec3(-9.0f + float(i) * 7.0f, 1.0f, -8.0f + float(row) * 5.0f));
            auto& s = shelf.addComponent<NavMeshSource>();
            s.kind = NavMeshSourceKind::Obstacle;
            s.size = Vec3(5, 2, 1);
        }
    GameObject& counter = world.createObject("Counter");
    counter.transform().setPosition(Vec3(8, 0.5f, 11));
    auto& c = counter.addComponent<NavMeshSource>();
    c.kind = NavMeshSourceKind::Obstacle;
    c.size = Vec3(4, 1, 1.5f);
}

inline Vec3 randomNavBenchSpot(World& world) {
    return Vec3(world.randomRange(-13.0f, 13.0f), 0, world.randomRange(-13.0f, 13.0f));
}

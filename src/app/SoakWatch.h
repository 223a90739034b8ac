// SoakWatch.h — what a long autoplay run checks besides the books, watched from outside the game
// every frame: each customer visit from being let in to returning to the pool, the spawner and
// its pool each morning, and the process's memory at each day's end.
#pragma once
#include "platform/Component.h"

#include <cstdint>
#include <map>
#include <string>

class World;

class SoakWatch {
public:
    void frame(World& world); // after every frame

    // The day's figures, read once its next morning has begun; the visit figures start again.
    std::string dayFigures(World& world);

private:
    struct Visit {
        Ref<Component> customer;
        double started = 0.0;      // game seconds
        double queueSeconds = 0.0; // of it spent in the checkout queue, which the player holds up
    };
    std::map<const Component*, Visit> visits_; // customers inside now
    int ended_ = 0, unfinished_ = 0;
    double longestOwnSeconds_ = 0.0, longestQueueSeconds_ = 0.0, boundSeconds_ = 0.0;
};

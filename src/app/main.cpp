#include "platform/World.h"

int main() {
    World world(World::Config{1.0f / 60.0f, 1});
    world.step(1);
    return 0;
}

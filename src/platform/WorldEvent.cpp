#include "platform/WorldEvent.h"

size_t WorldEvents::nextSlot() {
    static size_t next = 0;
    return next++;
}

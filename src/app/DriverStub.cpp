// Stands in for the automation driver until it is built; the driver replaces this file.
#include "app/Driver.h"

#include <cstdio>

int runDriver(World&, SceneManager&, const AppOptions&) {
    std::fputs("storekeeper: automation driver not built yet\n", stderr);
    return 2;
}

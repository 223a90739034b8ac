// StockedStore.h — the working store as the benchmarks, the look shots and the tests start it:
// loaded headless with every shelf stocked, and opened to a stream of customers.
#pragma once

class World;
class CustomerManger;

// Fills every shelf with the first kind of goods that fits it, up to its capacity.
void stockEveryShelf(World& world);

// The working store: bought and cleaned, run as a headless run runs it (the UI not painted).
void loadStore(World& world);

// The store stocked and open, `customers` of them let in a quarter second apart, and a day that
// never ends while it runs.
void openForCustomers(World& world, CustomerManger& spawner, int customers);

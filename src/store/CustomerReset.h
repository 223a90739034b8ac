// CustomerReset.h — the access point through which the clock asks for a new customer pool at the
// start of the next day.
#pragma once
#include "platform/Ref.h"
#include "platform/Registered.h"

class CustomerManger;

class CustomerReset {
public:
    static RegisteredRef<CustomerManger> customerManger; // the spawner, set when it first runs

    // Rebuilds the registered spawner's pool; does nothing without a spawner.
    static void ResetCustomers();
};

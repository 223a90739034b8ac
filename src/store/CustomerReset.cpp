#include "store/CustomerReset.h"

#include "store/CustomerManger.h"

RegisteredRef<CustomerManger> CustomerReset::customerManger;

void CustomerReset::ResetCustomers() {
    if (CustomerManger* spawner = customerManger.get()) spawner->ResetCustomers();
}

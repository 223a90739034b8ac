/*
 * Forwards each reset to the spawner that registered last, if any.
 */
#include "store/CustomerReset.h"

#include "store/CustomerManger.h"

Ref<CustomerManger> CustomerReset::customerManger;

void CustomerReset::ResetCustomers() {
    if (CustomerManger* spawner = customerManger.get()) spawner->ResetCustomers();
}

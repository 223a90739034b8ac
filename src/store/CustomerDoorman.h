// CustomerDoorman.h — opens the store's entrance for a customer who reaches it while it is shut
// (after the day reset closed it), away from the customer, as the player would.
#pragma once
#include "platform/Component.h"

class CustomerManger;
class Doors;

class CustomerDoorman : public Component {
public:
    Ref<Doors> doors;
    Ref<CustomerManger> customerManger; // whose pool is watched
    float reach = 2.5f;                 // how near the doors a customer opens them, world units

    FIELDS(CustomerDoorman, doors, customerManger, reach)

protected:
    void update() override;
};

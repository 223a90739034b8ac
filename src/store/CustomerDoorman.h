// CustomerDoorman.h — opens the store's entrance (or a hinged door inside it) for a customer who
// reaches it while it is shut (after the day reset closed it), away from the customer, as the
// player would.
#pragma once
#include "platform/Component.h"

class CustomerManger;
class Door;
class Doors;

class CustomerDoorman : public Component {
public:
    Ref<Doors> doors;                   // the entrance, or
    Ref<Door> door;                     // a single hinged door
    Ref<CustomerManger> customerManger; // whose pool is watched; empty: the world's pool
    float reach = 2.5f;                 // how near the doors a customer opens them, world units

    FIELDS(CustomerDoorman, doors, door, customerManger, reach)

protected:
    void update() override;
};

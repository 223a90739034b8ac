/*
 * Each frame that the entrance is shut and the pool counts active customers, opens it for the
 * first active one in pool order within reach.
 */
#include "store/CustomerDoorman.h"

#include "platform/GameObject.h"
#include "store/Customer.h"
#include "store/CustomerManger.h"
#include "store/Doors.h"

void CustomerDoorman::update() {
    Doors* entrance = doors.get();
    const CustomerManger* pool = customerManger.get();
    if (!entrance || entrance->isDoorOpen || !pool || pool->activeCustomers <= 0) return;
    const Vec3 at = entrance->transform().position();
    for (const Ref<Customer>& ref : pool->customers) {
        const Customer* c = ref.get();
        if (!c || !c->gameObject().activeSelf()) continue;
        Vec3 d = c->transform().position() - at;
        // Height is ignored; at reach 2.5, offsets of 1.5 and 2 still count, since 6.25 <= 6.25.
        d.y = 0.0f;
        if (glm::dot(d, d) <= reach * reach) {
            entrance->OpenFrom(c->transform().position());
            return;
        }
    }
}

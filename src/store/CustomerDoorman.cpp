#include "store/CustomerDoorman.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "store/Customer.h"
#include "store/CustomerManger.h"
#include "store/Doors.h"

void CustomerDoorman::update() {
    Doors* entrance = doors.get();
    Door* single = door.get();
    if (!customerManger.get())
        if (CustomerManger* found = world().findFirst<CustomerManger>(false)) customerManger = *found;
    const CustomerManger* pool = customerManger.get();
    if (!pool || pool->activeCustomers <= 0) return;
    if (entrance ? entrance->isDoorOpen : (!single || single->isDoorOpen)) return;
    const Vec3 at = entrance ? entrance->transform().position() : single->doorCenter;
    for (const Ref<Customer>& ref : pool->customers) {
        const Customer* c = ref.get();
        if (!c || !c->gameObject().activeSelf()) continue;
        Vec3 d = c->transform().position() - at;
        d.y = 0.0f;
        if (glm::dot(d, d) <= reach * reach) {
            if (entrance)
                entrance->OpenFrom(c->transform().position());
            else
                single->OpenFrom(c->transform().position());
            return;
        }
    }
}

// taskComplete.h — the truck's zone sensor: standing in a load, unload or refill zone offers that
// zone's button in place of the get-out button; driving out takes it away again.
#pragma once
#include "platform/Component.h"

class taskComplete : public Component {
public:
    Ref<GameObject> getOut; // the get-out button, hidden while a zone's button is offered

    // Zone tags and the registry button each one offers.
    static constexpr const char* kLoadTag = "LoadGarbage";     // loadButton
    static constexpr const char* kUnloadTag = "UnloadGarbage"; // unLoadButton
    static constexpr const char* kRefillTag = "RefillFuel";    // refillFuelButton

    FIELDS(taskComplete, getOut)

protected:
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

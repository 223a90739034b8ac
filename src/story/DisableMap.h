// DisableMap.h — the trigger volume of the store's interior: hides the minimap while the player
// is inside, and on the way in sets the instruction line for where the story stands.
#pragma once
#include "platform/Component.h"

#include <string>

class Canvas;
class Prefs;

class DisableMap : public Component {
public:
    // Settings (from the scene)
    Ref<Canvas> miniMap; // the minimap canvas

    static constexpr const char* kPlayerTag = "Player";

    // The instruction for the player walking in, or none to leave the line as it is.
    static const char* instructionOnEntering(const Prefs& prefs);

    FIELDS(DisableMap, miniMap)

protected:
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

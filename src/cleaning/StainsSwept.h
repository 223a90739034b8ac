// StainsSwept.h — on the cleaning's "Well Done!" panel: as it shows, what is left of the stains (the
// last traces of the scrubbed ones, the few never reached) fades from the floor, so the store the
// panel calls clean looks clean.
#pragma once
#include "platform/Component.h"
#include "platform/Routine.h"

class StainsSwept : public Component {
public:
    // Settings (from the scene)
    Ref<GameObject> stains;   // the group holding every stain of the floor
    float fadeSeconds = 0.8f; // scaled seconds from the stains as they are to gone

    FIELDS(StainsSwept, stains, fadeSeconds)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Routine fadeOut();
    void setStainAlpha(float alpha);
};

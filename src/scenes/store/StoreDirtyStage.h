// StoreDirtyStage.h — what the dirty store needs beyond the cleaning components: the dark store
// its lever lights up.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

#include <vector>

class Light;

// While active, the store's lamps are off and the ambient light is dim; the lever's light
// switch puts this object away, which brings them back.
class StoreDarkness : public Component {
public:
    std::vector<Ref<Light>> lamps;                 // the store's lamps
    Color darkAmbient{0.07f, 0.075f, 0.09f, 1.0f}; // what is left to see by

    FIELDS(StoreDarkness, lamps, darkAmbient)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void switchLights(bool on);

    Color litAmbient_;
    bool dimmed_ = false;
};

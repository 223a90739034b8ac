// StoreDirtyStage.h — what the dirty store needs beyond the cleaning components: the dark store
// its lever lights up.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

#include <vector>

class Light;

// While active, the store's lamps are off and their shades dark: inside is left only the little
// daylight that comes in through the front (the baked share, see GroundOcclusion.h). The lever's
// light switch puts this object away, which brings them back.
class StoreDarkness : public Component {
public:
    std::vector<Ref<Light>> lamps; // the store's lamps

    FIELDS(StoreDarkness, lamps)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void switchLights(bool on);

    std::vector<Color> litShades_; // the glow of each lamp's shade while lit, kept when first put out
};

// ShowTutorial.h — a one-time tutorial panel: shown until the player dismisses it once, for the
// life of the saved data. The dismissal is saved under a key named in the scene.
#pragma once
#include "platform/Component.h"

#include <cstdint>
#include <string>

class ShowTutorial : public Component {
public:
    // Settings (from the scene)
    Ref<GameObject> Tutorial; // the panel (may be absent: the dismissal is still saved)
    std::string TutorialName; // the saved key

    // State
    int32_t value = 0; // the saved value: 0 = not yet seen, 1 = dismissed

    // Dismisses the panel; bound to the panel's control.
    void TutorialClicked();

    FIELDS(ShowTutorial, Tutorial, TutorialName, value)
    BINDABLE(ShowTutorial, TutorialClicked)

protected:
    void start() override;
};

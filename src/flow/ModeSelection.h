// ModeSelection.h — the mode screen: mode 1 leads to level selection, mode 2 to free play in the
// store. Escape goes back to the main menu.
#pragma once
#include "platform/Component.h"

#include <cstdint>

class AudioSource;

class ModeSelection : public Component {
public:
    Ref<GameObject> levelsloadingScreen;
    Ref<GameObject> freeModeloadingScreen;
    Ref<AudioSource> normalButtonSound;

    static constexpr int32_t kLevelsMode = 1;
    static constexpr int32_t kFreeMode = 2;

    void ModeSelected(int32_t selectedMode);
    void BackButton();

    FIELDS(ModeSelection, levelsloadingScreen, freeModeloadingScreen, normalButtonSound)
    BINDABLE(ModeSelection, ModeSelected, BackButton)

protected:
    void update() override;
};

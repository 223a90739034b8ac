// SaveNotice.h — the line at the foot of the screen that says, for as long as it holds, that the
// game's progress does not reach its save file ("Progress cannot be saved: the disk is full").
// One for the whole run: made once the save is opened, it survives every scene load.
#pragma once
#include "platform/Component.h"

#include <string>

class Label;

class SaveNotice : public Component {
public:
    static constexpr const char* kPrefix = "Progress cannot be saved: ";

    Ref<GameObject> panel; // shown while the save cannot be written
    Ref<Label> text;

    // The notice's canvas ("SaveNotice", its panel "Panel", the line "Panel/Text"), once per run.
    static SaveNotice& create(World& world);

    FIELDS(SaveNotice, panel, text)

protected:
    void update() override;

private:
    std::string shown_ = "-"; // the reason on show; "-" before the first frame
};

// TextLooper.h — shows each of its texts in turn on a label, `displayDuration` seconds each, and
// starts over after the last.
#pragma once
#include "platform/Component.h"

#include <string>
#include <vector>

class Label;

class TextLooper : public Component {
public:
    // Settings (from the scene)
    std::vector<std::string> texts;
    Ref<Label> uiText;
    float displayDuration = 2.0f; // seconds of scaled time per text

    FIELDS(TextLooper, texts, uiText, displayDuration)

protected:
    void start() override;

private:
    Routine loop();
};

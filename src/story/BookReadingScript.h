// BookReadingScript.h — a label that types its own text out one character at a time, from the
// start each time it is shown; hidden halfway, it types the whole text again when shown again.
#pragma once
#include "platform/Component.h"

#include <string>

class BookReadingScript : public Component {
public:
    // Settings (from the scene)
    std::string Story;       // the text to type, read from the label when shown
    float waitTime1 = 0.1f;  // real seconds before typing starts
    float waitTime2 = 0.05f; // real seconds after each character

    FIELDS(BookReadingScript, Story, waitTime1, waitTime2)

protected:
    void onEnable() override;
    void onDisable() override; // stops the typing and puts the whole text back

private:
    Routine PlayText();
};

#include "uifx/CountdownPill.h"

#include "platform/GameObject.h"
#include "platform/ui/Label.h"

void CountdownPill::lateUpdate() {
    const Label* text = label.get();
    GameObject* shape = pill.get();
    if (text && shape && shape->activeSelf() == text->text.empty()) shape->setActive(!text->text.empty());
}

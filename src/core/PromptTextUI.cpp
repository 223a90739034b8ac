#include "core/PromptTextUI.h"

#include "core/Instruction.h"
#include "platform/GameObject.h"
#include "platform/Registered.h"
#include "platform/ui/Label.h"

void PromptTextUI::start() {
    world().system<Registered<PromptTextUI>>().object = *this;
    HideText();
}

void PromptTextUI::ShowText(const std::string& prompt) {
    // The text is set before the panel appears, so the previous prompt isn't seen.
    if (Label* label = promptText.get()) label->text = prompt;
    if (GameObject* panel = textParent.get()) panel->setActive(true);
}

void PromptTextUI::HideText() {
    if (GameObject* panel = textParent.get()) panel->setActive(false);
}

void PromptTextUI::SetInstText(const std::string& inst) {
    if (Label* label = instText.get()) label->text = inst;
}

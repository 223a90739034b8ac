// PromptTextUI.h — the on-screen prompt shown while an object has focus, with the instruction
// line under it.
#pragma once
#include "platform/Component.h"

class Label;

class PromptTextUI : public Component {
public:
    Ref<GameObject> textParent; // the prompt panel, shown while an object has focus
    Ref<Label> promptText;      // the prompt text
    Ref<Label> instText;        // the instruction line; its parent object is the instruction panel

    void ShowText(const std::string& prompt);
    void HideText();
    void SetInstText(const std::string& inst);

    FIELDS(PromptTextUI, textParent, promptText, instText)
    BINDABLE(PromptTextUI, HideText)

protected:
    void start() override;
};

/*
 * Passes texts to the registered prompt panel. ShowInst changes the label alone, so after
 * DisableInstruction has switched off the label's parent object, nothing here shows it again.
 */
#include "core/Instruction.h"

#include "core/PromptTextUI.h"
#include "platform/GameObject.h"
#include "platform/ui/Label.h"

Ref<PromptTextUI> Instruction::promptTextUI;

void Instruction::ShowInst(const std::string& inst) {
    if (PromptTextUI* ui = promptTextUI.get()) ui->SetInstText(inst);
}

void Instruction::DisableInstruction() {
    PromptTextUI* ui = promptTextUI.get();
    if (!ui) return;
    if (Label* label = ui->instText.get())
        if (Transform* panel = label->transform().parent()) panel->gameObject().setActive(false);
}

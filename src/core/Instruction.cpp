#include "core/Instruction.h"

#include "core/PromptTextUI.h"
#include "platform/GameObject.h"
#include "platform/Registered.h"
#include "platform/ui/Label.h"

void Instruction::ShowInst(const std::string& inst) {
    if (PromptTextUI* ui = Registered<PromptTextUI>::current()) ui->SetInstText(inst);
}

void Instruction::DisableInstruction() {
    PromptTextUI* ui = Registered<PromptTextUI>::current();
    if (!ui) return;
    if (Label* label = ui->instText.get())
        if (Transform* panel = label->transform().parent()) panel->gameObject().setActive(false);
}

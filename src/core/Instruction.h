// Instruction.h — the static entry through which any part of the game sets the instruction line
// under the prompt. Does nothing until a prompt panel has registered itself.
#pragma once
#include "platform/Ref.h"

#include <string>

class PromptTextUI;

class Instruction {
public:
    static Ref<PromptTextUI> promptTextUI; // set when the prompt panel first runs

    // Sets the instruction text; does not show the instruction panel.
    static void ShowInst(const std::string& inst);
    // Hides the instruction panel (the instruction label's parent); later texts stay hidden.
    static void DisableInstruction();
};

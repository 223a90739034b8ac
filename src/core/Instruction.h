// Instruction.h — the static entry through which any part of the game sets the instruction line
// under the prompt: it goes to the prompt panel registered on the running world
// (Registered<PromptTextUI>, set when the panel first runs), and does nothing until one has.
#pragma once
#include <string>

class Instruction {
public:
    // Sets the instruction text; does not show the instruction panel.
    static void ShowInst(const std::string& inst);
    // Hides the instruction panel (the instruction label's parent); later texts stay hidden.
    static void DisableInstruction();
};

#include "story/Notebook.h"

#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "platform/GameObject.h"

void Notebook::Interact(Interactor&) {
    if (GameObject* p = page.get()) p->setActive(true);
}

void Notebook::SetFocus(Interactor& who) {
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->ShowText(promptText);
}

void Notebook::RemoveFocus(Interactor& who) {
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->HideText();
}

void Notebook::Close() {
    if (GameObject* p = page.get()) p->setActive(false);
}

// Notebook.h — the notebook on the counter: using it opens its page, which types itself out.
#pragma once
#include "core/IInteractabe.h"

#include <string>

class Notebook : public IInteractabe {
public:
    Notebook() { promptText = "Read Notebook"; }
    Ref<GameObject> page; // the page shown while it is read

    void Interact(Interactor&) override;
    void SetFocus(Interactor& who) override;
    void RemoveFocus(Interactor& who) override;
    void Close(); // bound to the page's Close button

    FIELDS(Notebook, promptText, page)
    BINDABLE(Notebook, Close)
};

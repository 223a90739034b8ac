// IInteractabe.h — what every usable object offers the player's interactor: a prompt, a use,
// and focus notices while the player's ray is on it. Also the one kind of carried thing the
// throw button drops (a box), so the interactor does not need to know the stock code.
#pragma once
#include "platform/Component.h"

#include <string>
#include <utility>

class Interactor;

class IInteractabe : public Component {
public:
    // The prompt shown while the object has focus. Each usable object lists it in its own FIELDS,
    // so automation reads and sets it there.
    std::string promptText;

    // In the order of the interface's slots. The prompt property is `promptText` itself, except on
    // objects that derive from PromptKeptApart.
    virtual void SetPromptText(std::string text) { promptText = std::move(text); }
    virtual std::string PromptText() const { return promptText; }
    virtual void Interact(Interactor& interactor) = 0;
    // Called every frame while the ray stays on the object; must tolerate repeats.
    virtual void SetFocus(Interactor& interactor) = 0;
    // Called every frame while the ray hits nothing after this object had focus.
    virtual void RemoveFocus(Interactor& interactor) = 0;
};

// A usable object whose prompt property is kept apart from the `promptText` it shows: setting the
// property leaves what the object shows as it was, and the property answers what was set.
template <class Base = IInteractabe> class PromptKeptApart : public Base {
public:
    void SetPromptText(std::string text) override { storedPromptText_ = std::move(text); }
    std::string PromptText() const override { return storedPromptText_; }

private:
    std::string storedPromptText_;
};

// A carried box: the interactor's `collectedItem`.
class CarriedBox : public IInteractabe {
public:
    virtual bool ISEmpty() const = 0;
    virtual void ThrowItem() = 0;
};

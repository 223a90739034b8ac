// IInteractabe.h — what every usable object offers the player's interactor: a prompt, a use,
// and focus notices while the player's ray is on it. Also the one kind of carried thing the
// throw button drops (a box), so the interactor does not need to know the stock code.
#pragma once
#include "platform/Component.h"

#include <string>

class Interactor;

class IInteractabe : public Component {
public:
    // In the order of the interface's slots.
    virtual void SetPromptText(std::string text) = 0;
    virtual std::string PromptText() const = 0;
    virtual void Interact(Interactor& interactor) = 0;
    // Called every frame while the ray stays on the object; must tolerate repeats.
    virtual void SetFocus(Interactor& interactor) = 0;
    // Called every frame while the ray hits nothing after this object had focus.
    virtual void RemoveFocus(Interactor& interactor) = 0;
};

// A carried box: the interactor's `collectedItem`.
class CarriedBox : public IInteractabe {
public:
    virtual bool ISEmpty() const = 0;
    virtual void ThrowItem() = 0;
};

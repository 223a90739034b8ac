/*
 * Keeps the pressed and group state that decides whether a click runs the handlers and which tint
 * the graphic gets; pointer events and prepare both refresh the group state.
 */
#include "platform/ui/Button.h"

#include "platform/GameObject.h"

Button::Button(const Button& other)
    : UiBehaviour(other), IPointerDownHandler(other), IPointerUpHandler(other), IPointerClickHandler(other),
      interactable(other.interactable), targetGraphic(other.targetGraphic), normalColor(other.normalColor),
      pressedColor(other.pressedColor), disabledColor(other.disabledColor) {
    onClick.bindings = other.onClick.bindings;
}

void Button::awake() {
    if (!targetGraphic) targetGraphic = gameObject().getComponent<Graphic>();
}

void Button::onPointerDown(const PointerEvent& event) {
    // Taken from the event so the check below doesn't rely on the value of the last prepare.
    groupAllows_ = event.interactable;
    if (isInteractable()) pressed_ = true;
}

void Button::onPointerUp(const PointerEvent&) {
    pressed_ = false;
}

void Button::onPointerClick(const PointerEvent& event) {
    groupAllows_ = event.interactable;
    if (isInteractable()) onClick.invoke();
}

void Button::prepare(const UiNode& node) {
    groupAllows_ = node.interactable;
    // Disabled wins over pressed, so a button switched off while held shows disabledColor.
    if (Graphic* g = targetGraphic.get())
        g->stateTint = !isInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

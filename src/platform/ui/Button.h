// Button.h — a control that runs its click handlers when the pointer goes down and comes up on
// it; tints its graphic while pressed or not interactable. Handlers are bound in code
// (onClick.addListener) or by a scene to a method name (onClick.bind(component, "Buy")).
#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

class Button : public UiBehaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    // Settings (from the scene)
    bool interactable = true;
    Ref<Graphic> targetGraphic; // tinted by the state; defaults to the graphic on this object
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    UiEvent<> onClick;

    Button() = default;
    // A copy keeps the scene bindings (pointed at the copied tree by cloning) and drops the
    // handlers added in code, which capture the original's surroundings.
    Button(const Button& other);

    bool isPressed() const { return pressed_; }
    // Interactable and not inside a non-interactable canvas group (as of the last frame).
    bool isInteractable() const { return interactable && groupAllows_; }
    // Runs the click handlers as a tap would.
    void click() { onClick.invoke(); }

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onPointerClick(const PointerEvent& event) override;
    void prepare(const UiNode& node) override;

    FIELDS(Button, interactable, targetGraphic, normalColor, pressedColor, disabledColor, onClick)

protected:
    void awake() override;
    void onDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
    bool groupAllows_ = true;
};

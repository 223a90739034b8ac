// tutorial.h — the controls tutorial: highlights the on-screen buttons one at a time, each with
// its explanation text, and reveals the rest of the controls once the first four were pressed.
// Nothing of it is saved: it starts over in every scene that holds it.
#pragma once
#include "platform/Component.h"
#include "platform/Registered.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiEvent.h"

#include <cstdint>
#include <vector>

class tutorial : public Component {
public:
    static RegisteredRef<tutorial> instance; // the tutorial of the current scene, set when it first runs

    // Settings (from the scene)
    std::vector<Ref<GameObject>> buttons; // in teaching order; at least four
    std::vector<Ref<GameObject>> texts;   // texts[i] explains buttons[i]; texts[4] closes the tutorial
    Ref<GameObject> origControls;         // the normal control set
    Ref<GameObject> tutControls;          // the tutorial control set

    // State
    float timePassed = 0.0f; // scaled seconds since the current button was pressed
    int32_t count = 0;       // current step, 0..4 (4: finished)
    bool isPressed = false;  // the current button has been pressed

    static constexpr int32_t kTaughtButtons = 4;
    static constexpr float kStepSeconds = 1.5f; // from a press to the next step

    // A press of buttons[i]; the scene binds it to each button's press event.
    void buttonPressed(int32_t i);

    FIELDS(tutorial, buttons, texts, origControls, tutControls, timePassed, count, isPressed)
    BINDABLE(tutorial, buttonPressed)

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void show(size_t index, const std::vector<Ref<GameObject>>& list, bool shown);
};

// Reports pointer presses on its element: the press event a tutorial button carries. The
// tutorial removes it after the first press, so a button teaches once.
class PressEvent : public UiBehaviour, public IPointerDownHandler {
public:
    UiEvent<> onPress;

    bool isRaycastTarget() const override { return true; }
    void onPointerDown(const PointerEvent&) override { onPress.invoke(); }

    FIELDS(PressEvent, onPress)
};

// OnScreenButton.h — a UI element a phone player touches to work a named virtual button
// ("Interact", "Throw", ...): held while the pointer that went down on it is down.
#pragma once
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiBehaviour.h"

#include <string>

class OnScreenButton : public UiBehaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::string buttonName; // the VirtualControls button it works

    bool isHeld() const { return held_; }

    bool isRaycastTarget() const override { return true; }
    bool isOnScreenControl() const override { return true; }
    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;

    FIELDS(OnScreenButton, buttonName)

protected:
    void onDisable() override; // hidden while held: the button is let go

private:
    bool held_ = false;
};

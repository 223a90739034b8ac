// PressEffect.h — a short animation when a button is released, with the button's action held back
// until it has played: the component takes the button's click handlers over and runs them 0.25 s
// of real time after the release. While one such click is pending no other press-effect button
// records a new press.
#pragma once
#include "platform/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

class Button;
class Image;

enum class Effect { ScaleDown, Shake, ColorChange, Rotate, ScaleUp, Fade, Pulse, ColorFlash, RotateAndScale };

class PressEffect : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr float kClickDelay = 0.25f; // real seconds from the release to the click

    // Settings (from the scene)
    Effect effect = Effect::ScaleDown;
    float effectDuration = 0.25f; // seconds of scaled time, the base duration of the animation

    // Found and recorded when it first runs
    Ref<Button> button;
    Vec3 initialScale{1.0f};
    Color initialColor = Color::white();
    Ref<Image> buttonImage;          // colour and fade effects need it
    UiEvent<> buttonClickedEvent;    // the click handlers the button had
    float _lastPressedFrame = -1.0f; // frame of the last recorded press; -1 until the first

    static inline bool canPress = true; // shared: false from a release until its click has run

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;

    void ApplyScaleDownEffect();
    void ApplyShakeEffect();
    void ApplyColorChangeEffect();
    void ApplyRotateEffect();
    void ApplyScaleUpEffect();
    void ApplyFadeEffect();
    void ApplyPulseEffect();
    void ApplyColorFlashEffect();
    void ApplyRotateAndScaleEffect();

    FIELDS(PressEffect, effect, effectDuration, button, initialScale, initialColor, buttonImage,
           buttonClickedEvent, _lastPressedFrame)

protected:
    void start() override;
    void onDisable() override;

private:
    void play();
    void scaleThereAndBack(Vec3 there, float half);
    void colorThereAndBack(Color there, float half);
    Routine delayedClick();

    int pendingClicks_ = 0; // delayed clicks of this button not yet run
};

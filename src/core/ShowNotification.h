// ShowNotification.h — the floating notice panel: a red panel with a message that stays fully
// visible for a moment, then drifts upwards while it fades out.
#pragma once
#include "platform/Component.h"

class Image;
class Label;
class RectTransform;

class ShowNotification : public Component {
public:
    // Settings (from the scene)
    float speed = 1.0f;        // upward drift while fading, interface units per second
    float fadeDuration = 1.0f; // seconds the fade takes
    float timeToStart = 3.0f;  // seconds fully visible before the fade starts
    // Wired when the panel is created
    Ref<RectTransform> rectTransform; // the panel's own rectangle
    Ref<Image> image;                 // background image; faded
    Ref<Image> childImage;            // image of child 1; not faded
    Ref<Label> text;                  // first label below the panel; faded
    // State
    float fadeTime = 0.0f; // fade progress, 0..1
    bool isFading = false; // the fade is running
    Vec3 startPos{0.0f};   // where every notice starts (the panel's anchored position when created)

    // Shows a notice. A second notice during a fade replaces the text and the opacity and jumps
    // back to the start, while the running fade carries on from its progress.
    void StartMovingAndFading(const std::string& notice);

    FIELDS(ShowNotification, speed, fadeDuration, timeToStart, rectTransform, image, childImage, text,
           fadeTime, isFading, startPos)
    BINDABLE(ShowNotification, StartMovingAndFading)

protected:
    void awake() override;
    void update() override;

private:
    Routine fadeAfterDelay();
    void setAlpha(float alpha);
};

// CutScenePath.h — a cut-scene drawn in the scene. On the cut-scene's camera: while active, the
// camera flies from shot to shot (a position and a point looked at each), easing in and out of
// every leg, with that leg's caption on the screen, fading in from black at the start and out to
// black at the end; what it hides (the HUD, the price cards) comes back when it is deactivated.
// Time is scaled time, so a slowed game plays it slowly.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

#include <string>
#include <vector>

class Image;
class Label;

class CutScenePath : public Component {
public:
    std::vector<Vec3> points;          // camera positions, the first and the end of every leg
    std::vector<Vec3> lookAts;         // what the camera looks at in each position
    std::vector<float> seconds;        // length of each leg (one fewer than the points)
    std::vector<std::string> captions; // one per leg; empty: no caption in that leg
    Ref<GameObject> captionPanel;      // shown while a caption is
    Ref<Label> captionText;
    Ref<Image> fade;             // full-screen black, faded over the picture
    float fadeInSeconds = 0.6f;  // from black at the start
    float fadeOutSeconds = 0.6f; // to black at the end
    std::vector<Ref<GameObject>> hideWhilePlaying;
    float minHorizontalFieldOfView = 0.0f; // degrees across a narrow screen; 0 keeps the camera's own
    float elapsed = 0.0f;                  // scaled seconds since it was activated
    // Reduced motion (the player's setting, read when it starts): no flight, each leg cuts from
    // its first shot to its last halfway through.
    bool stillShots = false;

    // Length of the whole path, in scaled seconds.
    float length() const;
    // Where the camera stands and what it looks at after `t` seconds; the caption of that leg.
    struct Shot {
        Vec3 position{0.0f}, lookAt{0.0f, 0.0f, 1.0f};
        int leg = -1;
    };
    Shot shotAt(float t) const;
    // The camera's vertical field of view on a screen of `aspect` (width / height): the scene's,
    // widened where a narrow screen would show less than `minHorizontalFieldOfView` across.
    float verticalFieldOfView(float aspect) const;

    FIELDS(CutScenePath, points, lookAts, seconds, captions, captionPanel, captionText, fade, fadeInSeconds,
           fadeOutSeconds, hideWhilePlaying, minHorizontalFieldOfView, elapsed, stillShots)

protected:
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    void show();

    std::vector<Ref<GameObject>> hidden_; // what was shown when it started, to bring back
    float sceneFieldOfView_ = 0.0f;       // the camera's own, before any widening; 0 until known
};

// A full-screen fade played each time its object is activated: to black over `inSeconds`, then
// back to clear over `outSeconds` (scaled seconds). Cover for switching what the scene shows.
class ScreenFade : public Component {
public:
    float inSeconds = 1.0f;
    float outSeconds = 1.0f;
    float elapsed = 0.0f;

    FIELDS(ScreenFade, inSeconds, outSeconds, elapsed)

protected:
    void onEnable() override;
    void lateUpdate() override;

private:
    void show();
};

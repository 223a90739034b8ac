// TipperBody.h — the garbage truck's tipping body and bin lift at an unload: the body swings up
// on its hinge at the back while the ram under its front pushes out, holds there while the load
// slides into the bay, and comes down again; the bin lift behind rises with it and drops back.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

class TipperBody : public Component {
public:
    // Settings (from the scene)
    Ref<Transform> body;         // the hinge the bed hangs from; it turns about its own X axis
    Ref<Transform> ram;          // a cylinder (2 units tall, along its Y) beside the body, in the same parent
    Ref<Transform> liftCarriage; // the bin lift's cradle, moved up its posts
    Vec3 ramBase{0.0f};          // the ram's foot on the frame, in the body's parent's space, m
    Vec3 ramTop{0.0f};           // where the ram meets the bed, in the body's own space, m
    float ramThickness = 0.14f;  // m
    float tipDegrees = 50.0f;    // the body's angle at full tip
    float raiseSeconds = 3.0f;   // up
    float holdSeconds = 1.5f;    // at full tip while the load slides out
    float lowerSeconds = 2.5f;   // back down
    float liftMetres = 0.8f;     // the carriage's rise at full tip

    // State
    float tipAngle = 0.0f;       // degrees, 0 with the body down
    float unloadSeconds = -1.0f; // time into the unload; below 0 when there is none

    // Starts the unload (bound to the truck's unload button); an unload under way goes on.
    void Unload();
    bool unloading() const { return unloadSeconds >= 0.0f; }
    float unloadLength() const { return raiseSeconds + holdSeconds + lowerSeconds; }

    FIELDS(TipperBody, body, ram, liftCarriage, ramBase, ramTop, ramThickness, tipDegrees, raiseSeconds,
           holdSeconds, lowerSeconds, liftMetres, tipAngle, unloadSeconds)
    BINDABLE(TipperBody, Unload)

protected:
    void start() override;
    void update() override;

private:
    void pose(float share);

    Vec3 carriageRest_{0.0f};
};

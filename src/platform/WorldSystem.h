// WorldSystem.h — an engine service that lives in a world and takes part in the frame
// (physics, navigation, input, audio, rendering, tweens, preferences, ...).
#pragma once

class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;

    // The frame, in order (see World::step). Each hook runs for every system in the order the
    // systems were created, after sorting by frameOrder().
    virtual void onInput() {}                // before anything else this frame
    virtual void onPhysicsStep(float) {}     // each fixed step, before components' fixedUpdate
    virtual void onContacts() {}             // each fixed step, after fixedUpdate: contact callbacks
    virtual void onUpdate() {}               // after components' update (agents, animators, sound)
    virtual void onTweens() {}               // after routines resumed
    virtual void onLateUpdate() {}           // after components' lateUpdate
    virtual void onRender() {}               // after destroys
    virtual void onEndOfFrame() {}           // after end-of-frame routines (preference commit)
    virtual void onApplicationPause(bool) {} // after components got the callback
    virtual void onApplicationQuit() {}      // after components got the callback

    // Lower runs first within a hook; systems of equal order keep their creation order.
    virtual int frameOrder() const { return 0; }
};

// BGMLoop.h — the one background-music object of a run. Created with the first scene, it lives on
// across scene loads so the music never restarts; a second one created later removes itself.
#pragma once
#include "platform/Component.h"
#include "platform/Registered.h"

class AudioSource;

class BGMLoop : public Component {
public:
    static RegisteredRef<BGMLoop> BGM; // the registered music object

    Ref<AudioSource> music; // the music source, taken from the object itself
    int activeScene = 0;    // the kind of scene playing: 2 in a gameplay scene

    void musicOn();
    void musicOff();

    static constexpr const char* kTag = "BGMLoop";

    FIELDS(BGMLoop, music, activeScene)
    BINDABLE(BGMLoop, musicOn, musicOff)

protected:
    void awake() override;
};

// DirtyStore.h — the dirty stage of a bought store: shows the dark, dirty store instead of the
// working one until its cleaning is done; StoreCleaned then plays the reveal and saves
// "StoreCleaned".
#pragma once
#include "platform/Component.h"

class TimeAdHandler;

class DirtyStore : public Component {
public:
    // Settings (from the scene)
    Ref<GameObject> storeSim;         // the working store (shelves, counter, customers)
    Ref<GameObject> storeModel;       // the clean store model
    Ref<GameObject> dirtyStore;       // the dirty store (its lever, trash, basket, broom and stains)
    Ref<GameObject> cutScene;         // the reveal cut-scene (optional)
    Ref<GameObject> fadeImage;        // full-screen fade
    Ref<GameObject> storeCanvas;      // the store's on-screen canvas
    Ref<GameObject> mapCanvas;        // the minimap canvas
    Ref<TimeAdHandler> timeAdHandler; // the periodic interstitial; disabled while the store is dirty
    Ref<GameObject> leverArrow;       // guidance arrow over the light lever

    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kCutSceneSeconds = 12.5f;

    // Ends the dirty stage once the floor is clean; the scene binds it.
    void StoreCleaned();
    Routine ShowCutScene();

    FIELDS(DirtyStore, storeSim, storeModel, dirtyStore, cutScene, fadeImage, storeCanvas, mapCanvas,
           timeAdHandler, leverArrow)
    BINDABLE(DirtyStore, StoreCleaned)

protected:
    void start() override;

private:
    bool revealing_ = false; // a second StoreCleaned during the reveal changes nothing
};

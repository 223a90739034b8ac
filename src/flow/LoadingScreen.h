// LoadingScreen.h — a scene change behind a loading display: activating the object starts
// loading `sceneToLoad` in the background, a bar fills over `timeToLoad` seconds, an
// interstitial may follow, and then the new scene takes over. While it is up the
// medium-rectangle banner stands in for the standard one.
#pragma once
#include "platform/Component.h"

#include <memory>
#include <string>

class Image;
class SceneLoadOperation;

class LoadingScreen : public Component {
public:
    // Settings (from the scene)
    bool showAd = false;       // an interstitial when the wait ends; cleared when offline
    float timeToLoad = 4.0f;   // seconds of scaled time: the wait and the bar's fill
    std::string sceneToLoad;   // name of the scene to load
    Ref<GameObject> loadingAd; // display announcing an ad
    Ref<GameObject> loading;   // plain display
    Ref<Image> loadingBar;     // filled 0..1 over timeToLoad

    // State
    std::shared_ptr<SceneLoadOperation> loadingOperation;
    float time = 0.0f; // seconds since the screen started

    FIELDS(LoadingScreen, showAd, timeToLoad, sceneToLoad, loadingAd, loading, loadingBar, time)

protected:
    void start() override;
    void update() override;

private:
    Routine finish();
};

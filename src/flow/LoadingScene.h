// LoadingScene.h — a loading display only: shows the ad-announcing display when the network is
// reachable and the plain one when it is not. Loads nothing itself.
#pragma once
#include "platform/Component.h"

class LoadingScene : public Component {
public:
    Ref<GameObject> loadingAd; // shown when the network is reachable
    Ref<GameObject> loading;   // shown when it is not

    FIELDS(LoadingScene, loadingAd, loading)

protected:
    void start() override;
};

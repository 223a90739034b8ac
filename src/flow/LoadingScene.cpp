/*
 * Chooses between two displays by a single network check at start, so a later change of connection
 * does not switch them.
 */
#include "flow/LoadingScene.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/services/Reachability.h"

void LoadingScene::start() {
    const bool online = world().system<Reachability>().reachable();
    if (GameObject* o = loading.get()) o->setActive(!online);
    if (GameObject* o = loadingAd.get()) o->setActive(online);
}

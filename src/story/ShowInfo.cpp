#include "story/ShowInfo.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

void ShowInfo::start() {
    if (GameObject* info = infoToShow.get()) info->setActive(false);
}

void ShowInfo::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(kPlayerTag)) return;
    if (BoxCollider* volume = gameObject().getComponent<BoxCollider>()) world().destroy(*volume);
    if (GameObject* info = infoToShow.get()) info->setActive(true);
    world().system<Minimap>().removeCurrentMarker();
    gameObject().setActive(false);
}

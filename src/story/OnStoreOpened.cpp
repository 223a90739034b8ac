#include "story/OnStoreOpened.h"

#include "platform/GameObject.h"
#include "stock/StoreAccess.h"

void OnStoreOpened::update() {
    if (!Store::GetStoreStatus()) return;
    if (GameObject* t = target.get()) t->setActive(true);
    setEnabled(false);
}

// OnStoreOpened.h — switches its target on the first time the store's sign shows open.
#pragma once
#include "platform/Component.h"

class OnStoreOpened : public Component {
public:
    Ref<GameObject> target;

    FIELDS(OnStoreOpened, target)

protected:
    void update() override;
};

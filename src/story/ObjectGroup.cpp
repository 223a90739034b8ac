#include "story/ObjectGroup.h"

#include "platform/GameObject.h"

void ObjectGroup::switchMembers(bool active) {
    for (const Ref<GameObject>& member : members)
        if (GameObject* o = member.get()) o->setActive(active);
}

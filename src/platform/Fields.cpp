/*
 * Names a reference's target by its game object's path; null or another kind of object gives JSON
 * null.
 */
#include "platform/Fields.h"

#include "platform/Component.h"
#include "platform/GameObject.h"

Json refToJson(const Object* target) {
    if (!target) return nullptr;
    if (auto* object = dynamic_cast<const GameObject*>(target)) return object->path();
    if (auto* component = dynamic_cast<const Component*>(target)) return component->gameObject().path();
    return nullptr;
}

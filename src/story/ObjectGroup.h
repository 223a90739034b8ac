// ObjectGroup.h — one switch for objects that stay where they are in the scene: activating the
// group's own object activates every member, deactivating it deactivates them.
#pragma once
#include "platform/Component.h"

#include <vector>

class ObjectGroup : public Component {
public:
    std::vector<Ref<GameObject>> members;

    FIELDS(ObjectGroup, members)

protected:
    void onEnable() override { switchMembers(true); }
    void onDisable() override { switchMembers(false); }

private:
    void switchMembers(bool active);
};

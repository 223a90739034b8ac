// ObjectGroup.h — one switch for objects that stay where they are in the scene: activating the
// group's own object activates every member, deactivating it deactivates them (or the other way
// round, for what must step aside while the group's object is up).
#pragma once
#include "platform/Component.h"

#include <vector>

class ObjectGroup : public Component {
public:
    std::vector<Ref<GameObject>> members;
    bool membersFollow = true; // false: the members are off while the group's object is on

    FIELDS(ObjectGroup, members, membersFollow)

protected:
    void onEnable() override { switchMembers(membersFollow); }
    void onDisable() override { switchMembers(!membersFollow); }

private:
    void switchMembers(bool active);
};

// NameTag.h — the badge on a member of staff's uniform: their name printed white on the store's
// colour, made once when they are hired or come back with a loaded game.
#pragma once
#include "platform/Component.h"

#include <string>

class MeshRenderer;

class NameTag : public Component {
public:
    // Settings (from the scene)
    Ref<MeshRenderer> badge; // the small plate on the chest the name is printed on
    // State
    std::string shownName; // the name last printed

    void Show(const std::string& name);

    FIELDS(NameTag, badge, shownName)
};

// GiveWay.h — HUD pieces that step aside while a panel that needs their place is up: while any
// of `when` is shown, each of `targets` is out of sight (a canvas switched off, anything else
// scaled to nothing, so no one else's switching of it is undone); afterwards each is as it would
// have been.
#pragma once
#include "platform/Component.h"

#include <vector>

class GiveWay : public Component {
public:
    std::vector<Ref<GameObject>> when;    // panels that take the place
    std::vector<Ref<GameObject>> targets; // what gives way to them

    bool giving() const { return giving_; }

    FIELDS(GiveWay, when, targets)

protected:
    void lateUpdate() override;
    void onDisable() override;

private:
    void giveWay(bool away);
    bool giving_ = false;
    std::vector<bool> wanted_; // each canvas target's own switch while it gave way
};

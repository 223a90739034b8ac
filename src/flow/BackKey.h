// BackKey.h — the back key's one owner in a scene (Escape, the controller's B or Start). It closes
// the topmost open panel and nothing else, the way that panel's own control closes it; under an
// advert, a consent form or a rating popup it does nothing at all; with no panel open it leaves
// the press to the screen's own back action (leave the game, pause, go back a screen).
#pragma once
#include "platform/Component.h"

#include <functional>
#include <vector>

class BackKey : public Component {
public:
    struct Panel {
        Ref<GameObject> panel;       // open while active in the hierarchy
        std::function<void()> close; // what its own control does; empty: hide it
    };
    // Settings (from the scene)
    std::vector<Panel> panels;             // in any order: the one drawn on top is closed
    std::vector<Ref<GameObject>> blockers; // full-screen covers of the scene (its advert panel)

    // Registers a panel and the way it closes.
    void add(GameObject& panel, std::function<void()> close = {});
    // Whether something is up under which the back key must do nothing (an advert, a service's form).
    bool blocked() const;
    // The open panel drawn on top, or null.
    const Panel* topmost() const;

    FIELDS(BackKey, blockers)

protected:
    void update() override;
};

// A scene's back key. Its builder makes it before the screen's own controls, so it sees each press
// first.
BackKey& addBackKey(World& world);
